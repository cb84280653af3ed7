// GRVFileSpec: a file or folder name of the card program, by default the
// program's folder .zanthe/KVL/ in the user's home folder.
#pragma once

#include <string>

class GRVFileSpec {
 public:
  enum Unset { kUnset };

  // The default folder: $HOME/ (without HOME, the home folder the password
  // database gives the user; without that, /), then .zanthe/, which is
  // created (mode 0700) when missing, then KVL/.
  GRVFileSpec();
  // An empty name, for globals that get their name later.
  explicit GRVFileSpec(Unset) {}
  virtual ~GRVFileSpec() = default;

  const std::string& Name() const { return name_; }
  // Sets the name; answers 0.
  int16_t SetFileName(const std::string& name);
  // 0 when the name is an existing folder, else 1.
  int16_t SetDirectory() const;
  // The process's current folder followed by "/"; 0, or 1 when it cannot
  // be read.
  int16_t GRVGetCurrentDirectory();
  // Removes the named folder (when empty) or regular file: 0 on success,
  // 1 when it is missing, of another kind, or cannot be removed.
  int16_t Delete() const;

 private:
  std::string name_;
};

// The folder pictures, sounds and songs of the disc are read from: the CD
// path when one is set, else the data folder (no trailing "/").
std::string GRVMediaFolder();
