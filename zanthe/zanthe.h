// The porting utility library shared by valdremoor and KVL: command-line
// options and the configuration file as one table of keys, the installation,
// preferences and CD folders, data-file look-up, mount points, free space,
// the local address, effective-user switching and fatal-signal reports.
//
// The library is built in two flavours. The KVL flavour (ZANTHE_VARIANT_KVL)
// has fewer built-in options, reads the mounted-file-system table for mount
// points and has no disc prompt and no address look-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Each program defines its version banner; the library prints it for -v and
// in its fatal-signal reports.
extern const char zanthe_versionbanner[];

// Start-up, in this order: name, registered options, then initialize once.
void zanthe_setgamename(const char* name);
void zanthe_registeroption(const char* longName, char optionChar, const char* description);
// Gives up root for good, installs the signal handler, finds the folders,
// reads the configuration files and parses the command line. Returns -1 once
// every option has been read; -h, -v and unknown options end the process.
int zanthe_initialize(int argc, char** argv, const char* extraUsage);

int zanthe_parseargs(int argc, char** argv, const char* extraUsage);
int zanthe_printusage(const char* programName, const char* extraUsage);

// Configuration keys. Keys compare without regard to case; a later value
// for the same key replaces the earlier one.
void zanthe_initconfig();
void zanthe_parseconfig(const std::string& fileName);
void zanthe_insertconfig(const char* key, const char* value);
// The stored value, or "" when the key is absent; never null. The text stays
// valid until the same key is stored again.
const char* zanthe_getconfig_str(const char* key);
int zanthe_getconfig_bool(const char* key);
int zanthe_getconfig_int(const char* key);
double zanthe_getconfig_float(const char* key);

// Folders.
const char* zanthe_gethomedir();
void zanthe_initpaths(const char* argv0);
const char* zanthe_getprefpath();
const char* zanthe_getdatapath();
const char* zanthe_getcdrompath();
void zanthe_setcdrompath(const char* path);
int zanthe_hascdrompath();

// File names in the folders: folder + "/" + name.
std::string zanthe_getpreffile(std::string_view name);
std::string zanthe_getcdromfile(std::string_view name);
// The installation's file when it is readable, else the CD's (readable or
// not) when a CD folder is known, else the installation's.
std::string zanthe_getdatafile(std::string_view name);

#if !defined(ZANTHE_VARIANT_KVL)
// The disc prompt is called with the missing file's name until it answers
// non-zero (the file has become readable, or the user gave up).
using zanthe_promptfunction = int (*)(const char* fileName);
void zanthe_setcdromprompt(zanthe_promptfunction prompt);
// As zanthe_getdatafile, then the disc prompt while neither copy is readable.
std::string zanthe_getdatafile_prompt(std::string_view name);
// The local IPv4 address in network byte order, 0xFFFFFFFF when none.
uint32_t zanthe_getipaddress();
#endif

// 1 and the mount folder of the device in mountPoint; 0 when the device is
// not listed; -1 on an error.
int zanthe_getmountpoint(const char* device, std::string& mountPoint);

// Free space in KiB available to ordinary users on the file system holding
// the path; saturates at the largest int; 0 when it cannot be read.
int zanthe_getavailablespace(const char* path);

// Effective-user switching. The process drops any set-user-id root at start
// for good; these keep their nesting count but never regain root.
void zanthe_acquireroot();
void zanthe_releaseroot();

void zanthe_initsignals();
void zanthe_breakdebugger();

// Forgets every option, key and folder, for tests that need a fresh library.
void zanthe_resetstate();
// Replaces the mount table read by zanthe_getmountpoint (tests only).
void zanthe_setmounttable(const char* path);
