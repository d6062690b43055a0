#include "app/web/browser_saves.h"

#include <emscripten/emscripten.h>

namespace app {
namespace {

void (*whenLoaded)() = nullptr;

// The database, its store and the key of the folder's record: {files: {name: bytes}}.
EM_JS(void, startLoading, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var saves = {folder : folder, storing : 0, keep : false, waiters : []};
    Module['spearwoodSaves'] = saves;

    function request(r) {
        return new Promise(function(done, fail) {
            r.onsuccess = function() { done(r.result); };
            r.onerror = function() { fail(r.error); };
        });
    }
    function openStore() {
        var open = indexedDB.open('spearwood', 1);
        open.onupgradeneeded = function() { open.result.createObjectStore('folders'); };
        return request(open);
    }
    // The first web build's file-by-file copy (one database named after the folder).
    function readOldCopy() {
        return new Promise(function(done) {
            var open = indexedDB.open(folder);
            open.onupgradeneeded = function(e) {
                if (e.oldVersion == 0) open.transaction.abort();  // none: make none
            };
            open.onerror = function() { done(null); };
            open.onsuccess = function() {
                var db = open.result;
                if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
                var files = {};
                var found = false;
                var cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
                cursor.onerror = function() { done(null); };
                cursor.onsuccess = function() {
                    var c = cursor.result;
                    if (!c) return done(found ? {'files' : files} : null);
                    var path = String(c.key);
                    if (c.value && c.value['contents'] && path.indexOf(folder + '/') == 0) {
                        files[path.substring(folder.length + 1)] = c.value['contents'];
                        found = true;
                    }
                    c.continue();
                };
            };
        });
    }

    FS.mkdirTree(folder);
    saves.store = openStore();
    saves.store
        .then(function(db) {
            return request(db.transaction('folders').objectStore('folders').get(folder));
        })
        .then(function(record) { return record || readOldCopy(); })
        .then(function(record) {
            if (!record) return;
            if (typeof record['files'] != 'object') throw new Error('the stored copy is misshapen');
            for (var name in record['files']) {
                if (name.indexOf('/') >= 0 || name == '.' || name == '..') continue;
                FS.writeFile(folder + '/' + name, new Uint8Array(record['files'][name]));
            }
        })
        .catch(function(e) {
            saves.keep = true;  // what is stored may be good: never overwrite it from here
            console.warn('[SAVE] cannot read progress from the browser, it is kept as it is: ' + e);
        })
        .then(function() { _spearwoodSavesLoaded(); });

    // Each store is a transaction of its own, begun at once: the browser runs them in the order
    // they were begun, so the last one wins, and one asked for as the page goes away is begun
    // before the page is gone (a store that waited for the one before it could be lost).
    saves.put = function() {
        if (saves.keep) return;
        var files = {};
        FS.readdir(folder).forEach(function(name) {
            var path = folder + '/' + name;
            if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
        });
        saves.storing += 1;
        saves.store
            .then(function(db) {
                var t = db.transaction('folders', 'readwrite');
                t.objectStore('folders').put({'files' : files, 'written' : Date.now()}, folder);
                return new Promise(function(done, fail) {
                    t.oncomplete = done;
                    t.onabort = t.onerror = function() { fail(t.error); };
                });
            })
            .catch(function(e) { console.warn('[SAVE] cannot store progress in the browser: ' + e); })
            .then(function() {
                saves.storing -= 1;
                if (saves.storing == 0) saves.waiters.splice(0).forEach(function(w) { w(); });
            });
    };
    // Resolves once every store asked for so far is done (the page's tests wait on it).
    saves['settled'] = function() {
        if (saves.storing == 0) return Promise.resolve();
        return new Promise(function(done) { saves.waiters.push(done); });
    };
});

EM_JS(void, putFolder, (), {
    if (Module['spearwoodSaves']) Module['spearwoodSaves'].put();
});

}  // namespace

void loadBrowserSaves(const std::string& folder, void (*ready)()) {
    whenLoaded = ready;
    startLoading(folder.c_str());
}

void storeBrowserSaves() {
    putFolder();
}

}  // namespace app

extern "C" EMSCRIPTEN_KEEPALIVE void spearwoodSavesLoaded() {
    if (app::whenLoaded) app::whenLoaded();
}
