// Stand-ins for rules of the game state that later work builds, each with
// what it answers until its own rule is built (none at present).
