// The realm scripts, by the scene-id prefix that selects them. A realm's
// script is the S_Map operation realmScript<realm::Name>, written in the
// realm's own file (scripts/script_<realm>.cpp), and one row of the table in
// realmscripts.cpp names it by its prefix; nothing else changes to add one.
#pragma once

#include "scene/s_map.h"

struct RealmScript {
    // Looked for anywhere in the scene id, as "sur_".
    const char* prefix;
    // Null for a realm whose script is not written yet: it runs nothing.
    void (S_Map::*run)();
};

// The realm of a scene id: the first row of the table whose prefix the id
// contains (later rows are not looked at), or null when it holds none.
const RealmScript* findRealmScript(const char* sceneId);
