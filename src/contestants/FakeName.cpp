/*
 * Hands out opponents' names from one shared pool. GetRandomFakeName moves the drawn name from the
 * remaining list to the used list, and calls Init to top up when one or none remains.
 */
#include "contestants/FakeName.h"

#include "contestants/FakeNameTable.h"
#include "engine/core/Random.h"

FakeName::Lists& FakeName::Pool() {
    static Lists lists = [] {
        Lists made;
        for (std::string_view name : FakeNameTable()) {
            made.sNames.emplace_back(name);
        }
        return made;
    }();
    return lists;
}

void FakeName::Init() {
    Lists& lists = Pool();
    lists.sNames.insert(lists.sNames.end(), lists.sUsedNames.begin(), lists.sUsedNames.end());
}

std::string FakeName::GetRandomFakeName(engine::Random& random) {
    Lists& lists = Pool();
    if (lists.sNames.size() <= 1) {
        Init();
    }
    // Still empty after the refill means the table itself has no entries.
    if (lists.sNames.empty()) {
        return {};
    }
    // The upper bound excludes the last entry, so it is held back until the next refill.
    const int index = random.Range(0, static_cast<int>(lists.sNames.size()) - 1);
    const auto at = lists.sNames.begin() + index;
    // Copied before the erase, which invalidates the iterator.
    std::string name = *at;
    lists.sNames.erase(at);
    lists.sUsedNames.push_back(name);
    return name;
}
