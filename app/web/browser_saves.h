#pragma once
// The save folder kept in the browser: the whole folder is one IndexedDB record, put in one
// transaction, so two tabs of the game never mix their files: the last writer wins whole.
#include <string>

namespace app {

// Starts reading the folder's stored copy into `folder` (made if missing); calls `ready`
// when done, found or not. Progress that the first web build kept file by file is read
// once and carried over. A read that fails leaves the stored copy alone for this visit.
void loadBrowserSaves(const std::string& folder, void (*ready)());
// Stores the folder as it is now; a store asked for while one runs follows it.
void storeBrowserSaves();

}  // namespace app
