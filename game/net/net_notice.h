// How the network layer tells the player something: a requester with an
// OK button. Without a window system (a program that runs the network
// library alone) the text goes to standard error instead.
#pragma once

void ShowNetworkNotice(const char* text);
