// WindowHostWeb.js: the browser page's side of WindowHost (an emscripten JavaScript library).
// The save folder, Module.saveFolder, is an IDBFS mount that the page fills from IndexedDB
// before the game starts; these functions copy it back after the game has written to it.
mergeInto(LibraryManager.library, {
    $depotSave: {
        changed: -1,      // latest change time of the save's files when last copied
        inFlight: false,  // a copy is running
        again: false,     // another copy is wanted once it ends
        failed: false,    // the storage refused a copy; told to the game once
        told: false,      // the game has heard of the failure
        kept: 0,          // copies that ended well (the browser test waits on this)
    },

    depot_keep_save__deps: ['$depotSave'],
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
        depotSave.changed = latest;
        if (depotSave.inFlight) {
            depotSave.again = true;
            return;
        }
        depotSave.inFlight = true;
        FS.syncfs(false, function(error) {
            depotSave.inFlight = false;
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
