#pragma once
// Named plain fields of a record, so the data loader, the save file and the scripted driver
// read and write them from one list instead of one hand-written line per field. Their JSON
// form is in fieldJson.h.
#include <string>
#include <variant>
#include <vector>

namespace game {

// Where a field's value comes from (the manager's fields; save fields are all Saved).
enum class fieldSource {
    Scene,    // required in the scene data
    Default,  // has a default the scene data may replace
    Fixed,    // has a default nothing replaces; read-only for the driver too
    RunTime,  // filled by the game's own operations
    Saved,    // a field of the save record
};

template <class T>
struct fieldRef {
    using Member = std::variant<int T::*, float T::*, bool T::*, std::string T::*>;
    const char* name;
    Member member;
    fieldSource source;
};

template <class T>
using fieldTable = std::vector<fieldRef<T>>;

// The field named `name`, or nullptr.
template <class T>
const fieldRef<T>* findField(const fieldTable<T>& table, const std::string& name) {
    for (const fieldRef<T>& f : table)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace game
