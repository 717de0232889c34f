'use strict';
// The page around the game (brainfall.js and brainfall.wasm): the address's options, the save
// folder kept in the browser's storage, the on-screen keyboard, the back gesture, the console,
// offline play. The game calls in through Module.page; the page calls the game through ccall.

var Module = (function () {
  // engine::BrowserSaveFolder: where the game keeps its save, mounted on IndexedDB.
  const SaveFolder = '/save';

  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const field = document.getElementById('text-field');

  function show(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  function game(name, types, values) {
    if (Module.calledRun) {
      Module.ccall(name, null, types, values);
    }
  }

  // One game per save: a second tab of the game would write over the first one's progress, so it
  // waits until the first is closed. Browsers without locks run as they are.
  function holdSaveLock(then) {
    if (!navigator.locks) {
      then();
      return;
    }
    const forever = () => new Promise(() => {});
    navigator.locks.request('brainfall-save', { ifAvailable: true }, (lock) => {
      if (lock) {
        then();
        return forever();
      }
      show('Brainfall is already open in another tab or window. It starts here once that one is closed.');
      return navigator.locks.request('brainfall-save', () => {
        show('Loading…');
        then();
        return forever();
      });
    });
  }

  // The save: loaded from IndexedDB before the game reads it, written back after each change.
  const save = {
    mirror: 0,          // the game's SaveMirror, once it is there
    loadError: '',      // why the stored save could not be loaded
    busy: false,        // a write-back is under way
    again: false,       // another change came during it

    mount() {
      FS.mkdir(SaveFolder);
      FS.mount(IDBFS, {}, SaveFolder);
      addRunDependency('brainfall-save');
      holdSaveLock(() => {
        FS.syncfs(true, (error) => {
          if (error) {
            save.loadError = 'the stored save could not be read (' + describe(error) +
                             '); the game starts from its defaults';
          }
          removeRunDependency('brainfall-save');
        });
      });
    },

    attach(mirror) {
      save.mirror = mirror;
      if (mirror && save.loadError) {
        game('BrainfallSaveWritten', ['number', 'string'], [mirror, save.loadError]);
      }
    },

    commit() {
      if (save.busy) {
        save.again = true;
        return;
      }
      save.busy = true;
      FS.syncfs(false, (error) => {
        save.busy = false;
        if (save.mirror) {
          game('BrainfallSaveWritten', ['number', 'string'], [save.mirror, error ? describe(error) : '']);
        }
        if (save.again) {
          save.again = false;
          save.commit();
        }
      });
    },
  };

  function describe(error) {
    if (error && error.message) {
      return error.message;
    }
    if (error && error.errno !== undefined) {
      return 'error ' + error.errno;
    }
    return String(error);
  }

  // The on-screen keyboard comes up only for a focused text input, and on some phones only when
  // it is focused inside the tap itself: the hidden field is focused when the game starts wanting
  // text (enough for a desktop's keyboard), and again on a tap that lifts on the game's field
  // (which brings a phone's up). What is typed reaches the game as text and keys; the game draws
  // the name.
  const keyboard = {
    wanted: false,
    typed: '',
    rect: { x: 0, y: 0, width: 0, height: 0 },

    sync(wanted, x, y, width, height) {
      if (!wanted) {
        if (keyboard.wanted) {
          keyboard.wanted = false;
          field.blur();
          field.value = keyboard.typed = '';
        }
        return;
      }
      const stage = canvas.getBoundingClientRect();
      keyboard.rect = { x: stage.left + x, y: stage.top + y, width, height };
      field.style.left = (stage.left + x) + 'px';
      field.style.top = (stage.top + y) + 'px';
      field.style.width = Math.max(1, width) + 'px';
      field.style.height = Math.max(1, height) + 'px';
      if (!keyboard.wanted) {
        keyboard.wanted = true;
        keyboard.focus();
      }
    },

    focus() {
      if (keyboard.wanted && document.activeElement !== field) {
        field.value = keyboard.typed = '';
        field.focus({ preventScroll: true });
      }
    },

    // A tap on the game's field, inside the tap: focused anew, the phone's keyboard comes up.
    tapped(event) {
      const point = event.changedTouches ? event.changedTouches[0] : event;
      const r = keyboard.rect;
      if (!keyboard.wanted || !point || point.clientX < r.x || point.clientX > r.x + r.width ||
          point.clientY < r.y || point.clientY > r.y + r.height) {
        return;
      }
      field.blur();
      keyboard.focus();
    },

    // What changed in the field since the last look: characters taken off its end become
    // Backspaces, new ones text. Whole characters only: a pair of UTF-16 halves stays together.
    edited() {
      const before = keyboard.typed;
      const now = field.value;
      let same = 0;
      while (same < before.length && same < now.length && before[same] === now[same]) {
        ++same;
      }
      if (same > 0 && /[\uD800-\uDBFF]/.test(now[same - 1])) {
        --same;
      }
      for (let removed = Array.from(before.slice(same)).length; removed > 0; --removed) {
        game('BrainfallPageKey', ['string'], ['Backspace']);
      }
      if (now.length > same) {
        game('BrainfallPageText', ['string'], [now.slice(same)]);
      }
      keyboard.typed = now;
    },

    // Keys that edit or leave the field go to the game as keys; the game's own keyboard handling
    // (on the window) never sees the field's keys, so nothing arrives twice.
    key(event) {
      event.stopPropagation();
      if (event.type !== 'keydown' || event.isComposing) {
        return;
      }
      const passed = ['Enter', 'Escape', 'Tab', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Delete'];
      if (passed.includes(event.key) || (event.key === 'Backspace' && field.value === '')) {
        event.preventDefault();
        game('BrainfallPageKey', ['string'], [event.key]);
      }
    },
  };

  field.addEventListener('input', keyboard.edited);
  for (const type of ['keydown', 'keyup', 'keypress']) {
    field.addEventListener(type, keyboard.key);
  }
  canvas.addEventListener('touchend', keyboard.tapped);
  canvas.addEventListener('mouseup', keyboard.tapped);

  // A phone's back gesture (or the browser's back button) opens the pause menu, as the back key
  // does in the app, instead of leaving the game. The page keeps one history entry of its own to
  // catch it, set on a tap or key so that browsers count it as the player's.
  let backCaught = false;
  function catchBack() {
    if (!backCaught) {
      backCaught = true;
      history.pushState({ brainfall: true }, '');
    }
  }
  addEventListener('pointerdown', catchBack);
  addEventListener('keydown', catchBack);
  addEventListener('popstate', () => {
    backCaught = false;
    game('BrainfallPageKey', ['string'], ['GoBack']);
  });
  // No double-tap zoom, pinch or long-press menu over the game.
  for (const type of ['gesturestart', 'dblclick', 'contextmenu']) {
    addEventListener(type, (event) => event.preventDefault());
  }

  // The large fonts of the scripts DejaVu Sans lacks come from fonts/ when a name first needs
  // one, into the place the game looks for it; the service worker keeps them for offline play.
  const fetchedFonts = new Map();
  function fetchFallbackFont(path) {
    const file = path.slice(path.lastIndexOf('/') + 1);
    if (fetchedFonts.has(file) || !/^[\w.-]+$/.test(file)) {
      return;
    }
    fetchedFonts.set(file, fetch('fonts/' + file)
      .then((response) => {
        if (!response.ok) {
          throw new Error('HTTP ' + response.status);
        }
        return response.arrayBuffer();
      })
      .then((bytes) => {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, new Uint8Array(bytes));
        console.log('brainfall: the font ' + file + ' has arrived');
      })
      .catch((error) => {
        console.warn('warning: the font ' + file + ' could not be fetched: ' + describe(error));
        fetchedFonts.delete(file);
      }));
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('brainfall: offline play is not available: ' + describe(error));
    });
  }

  function printError(line) {
    if (line.startsWith('error: ')) {
      console.error(line);
    } else if (line.startsWith('warning: ')) {
      console.warn(line);
    } else {
      console.log(line);
    }
  }

  return {
    canvas: canvas,
    // The game reads its options from the page's address (see PageAddressOptions.h).
    arguments: [location.search],
    print: (line) => console.log(line),
    printErr: printError,
    preRun: [() => save.mount()],
    // The loading text stays until the game's first frame is on the screen.
    onFirstFrame: () => {
      Module.firstFrameDone = true;
      show('');
    },
    onAbort: (what) => show('Brainfall stopped: ' + what),
    // Where a desktop run would end (--until level-end); the page stays as it is.
    onRunFinished: (code) => {
      Module.runFinished = true;
      Module.exitCode = code;
    },
    page: {
      attachSaveMirror: save.attach,
      commitSave: save.commit,
      syncTextField: keyboard.sync,
      wantFallbackFont: fetchFallbackFont,
    },
  };
})();

if (!document.createElement('canvas').getContext('webgl2')) {
  document.getElementById('status').textContent = 'Brainfall needs a browser with WebGL2.';
}
