// The page around the game: the stage fitted to the tab in its own shape,
// a loading bar while the data downloads, and full screen on a tap or F.
'use strict';
(function () {
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var kWidth = 480, kHeight = 320;

  function fit() {
    var scale = Math.min(window.innerWidth / kWidth, window.innerHeight / kHeight);
    stage.style.width = Math.floor(kWidth * scale) + 'px';
    stage.style.height = Math.floor(kHeight * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  function fullScreen() {
    var ask = stage.requestFullscreen || stage.webkitRequestFullscreen;
    if (!document.fullscreenElement && ask) ask.call(stage);
    canvas.focus();
  }
  document.getElementById('full').addEventListener('click', fullScreen);
  window.addEventListener('keydown', function (e) {
    if (e.key === 'f' && !e.ctrlKey && !e.metaKey && !e.altKey) fullScreen();
  }, true);

  // "?events" writes the game's event log to the console, for tests;
  // "?scene=level12" starts in that scene, as the desktop's --scene does.
  function pageArguments() {
    var query = new URLSearchParams(location.search), args = [];
    if (query.has('events')) args.push('--events', '-');
    var scene = query.get('scene');
    if (scene && /^[A-Za-z0-9]+$/.test(scene)) args.push('--scene', scene);
    return args;
  }

  window.Module = {
    canvas: canvas,
    arguments: pageArguments(),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // "Downloading data... (done/total)" while the data comes in.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) fill.style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '');
    },
    onRuntimeInitialized: function () {
      fill.style.width = '100%';
      loading.style.display = 'none';
      canvas.focus();
    },
  };
  window.addEventListener('error', function (e) {
    status.textContent = 'The game stopped: ' + e.message;
    loading.style.display = 'flex';
  });
})();
