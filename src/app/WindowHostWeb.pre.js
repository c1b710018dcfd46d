// WindowHostWeb.pre.js: runs in the page before the game starts. The save folder is an IDBFS
// mount that is filled from the page's IndexedDB first, so that a reload continues the game;
// WindowHostWeb.js copies it back after each write. The assets come packed with the page.
Module['saveFolder'] = '/save';
Module['arguments'] = ['--save-dir', Module['saveFolder'], '--assets', '/assets'];
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
    var folder = Module['saveFolder'];
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('depot-save');
    FS.syncfs(true, function(error) {
        if (error) {
            console.error('The browser gives no saved game; a new one starts:', error);
        }
        removeRunDependency('depot-save');
    });
});
