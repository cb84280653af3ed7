// Stand-ins for what the adventure map reads of parts built later, each
// with what it answers until its part is built.
#pragma once

struct hero;
// The town portal's town list: the town chosen, -1 none.
int ChooseTownForPortal(const hero& h);
