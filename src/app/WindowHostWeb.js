// WindowHostWeb.js: the browser page's side of WindowHost (an emscripten JavaScript library).
// The save folder, Module.saveFolder, is an IDBFS mount that the page fills from IndexedDB
// before the game starts (WindowHostWeb.pre.js); these functions copy it back after the game
// has written to it. The copy to IndexedDB ends some frames later, so save.db also goes at once
// to localStorage, which keeps it when the page goes away before then; save.number tells which
// of the two copies is newer.
mergeInto(LibraryManager.library, {
    $depotSave: {
        changed: -1,      // latest change time of the save's files when last copied
        inFlight: false,  // a copy to IndexedDB is running
        again: false,     // another copy is wanted once it ends
        failed: false,    // IndexedDB refused a copy; told to the game once
        told: false,      // the game has heard of the failure
        copyFailed: false, // localStorage refused a copy (logged once)
        kept: 0,          // copies to IndexedDB that ended well (the browser test reads it
                          // as Module.saveKept, and Module.saveCopying while one runs)
    },

    $depotCopyToLocalStorage__deps: ['$depotSave'],
    $depotCopyToLocalStorage: function(folder, number) {
        var file = folder + '/save.db';
        if (!FS.analyzePath(file).exists) {
            return;
        }
        var bytes = FS.readFile(file);
        var text = '';
        for (var at = 0; at < bytes.length; at += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
        }
        try {
            window.localStorage.setItem(Module['saveCopyKey'], number + ':' + btoa(text));
        } catch (error) {
            if (!depotSave.copyFailed) {
                console.error('The browser keeps no copy of the saved game in localStorage:', error);
            }
            depotSave.copyFailed = true;
        }
    },

    depot_keep_save__deps: ['$depotSave', '$depotCopyToLocalStorage'],
    depot_keep_save: function(now) {
        var folder = Module['saveFolder'];
        var latest = 0;
        FS.readdir(folder).forEach(function(name) {
            if (name.indexOf('save.db') === 0) {
                latest = Math.max(latest, FS.stat(folder + '/' + name).mtime.getTime());
            }
        });
        if (!now && latest === depotSave.changed) {
            return;
        }
        if (latest !== depotSave.changed) {
            // Called between frames, so no write-back of the store is half done.
            var number = ++Module['saveNumber'];
            FS.writeFile(folder + '/save.number', String(number));
            depotCopyToLocalStorage(folder, number);
            depotSave.changed = latest;
        }
        if (depotSave.inFlight) {
            depotSave.again = true;
            return;
        }
        depotSave.inFlight = Module['saveCopying'] = true;
        FS.syncfs(false, function(error) {
            depotSave.inFlight = Module['saveCopying'] = false;
            if (error) {
                if (!depotSave.failed) {
                    console.error('The browser does not keep the saved game:', error);
                }
                depotSave.failed = true;
            } else {
                Module['saveKept'] = ++depotSave.kept;
            }
            if (depotSave.again) {
                depotSave.again = false;
                _depot_keep_save(1);
            }
        });
    },

    depot_take_save_failure__deps: ['$depotSave'],
    depot_take_save_failure: function() {
        if (!depotSave.failed || depotSave.told) {
            return 0;
        }
        depotSave.told = true;
        return 1;
    },
});
