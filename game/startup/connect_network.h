// Joins the network layer to the shell, the window system and the game.
#pragma once

// Fills the network timer's poll, the idle pump's message service and
// refused-join report, the window system's waits on the message handler,
// and what the network layer reads of the game (gNetGameHooks).
void ConnectNetwork();
