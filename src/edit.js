// The hosted page's editor. main.cpp, changed here, is compiled in a worker by Clang built for
// WebAssembly (compile.js) and run in a worker of its own under a WASI shim (run.js); the page
// then shows it as it shows the built program: what it printed, its status, and, from the edited
// declarations and the new addresses, the sizes, the bytes table and the picture. A learner's
// program is untrusted: its worker is ended after a time or once it has printed enough, and what
// it prints is only ever shown as text.
'use strict';

var timeLimit = 5; // seconds
var outputLimit = 64 * 1024; // bytes, of standard output and error together

var editing = document.getElementById('editing');
var source = document.getElementById('source');
var code = document.getElementById('code');
var numbers = document.getElementById('line-numbers');
var table = document.getElementById('table');
var errors = document.getElementById('errors');
var exitStatus = document.getElementById('status');
var state = document.getElementById('edit-state');
var diagnostics = document.getElementById('diagnostics');
var buttons = document.querySelectorAll('#editing button');

document.getElementById('time-limit').textContent = timeLimit + ' seconds';
document.getElementById('output-limit').textContent = outputLimit / 1024 + ' KiB';
// Without WebAssembly the page already says what it needs, and there is nothing to compile for.
editing.hidden = typeof WebAssembly !== 'object';
// A page opened as a file can start no module worker, and fetch nothing beside it.
var served = location.protocol !== 'file:';
document.getElementById(served ? 'edit-tools' : 'edit-served').hidden = false;

function typeName(side) {
  return document.querySelector('[data-type="' + side + '"]').textContent;
}

// The built program, as the page showed it, for the reset.
var built = {
  source: source.textContent, table: table.textContent, errors: errors.textContent,
  status: exitStatus.textContent, types: [typeName(0), typeName(1)]
};

// The two arrays' element types, read from the edited program by the form the page is built by.
function declaredTypes(text) {
  var form = new RegExp('\n *' + code.dataset.array, 'g');
  var types = [];
  for (var match = form.exec(text); match; match = form.exec(text)) {
    types.push(match[1]);
  }
  return types.length === 2 ? types : null;
}

// The line numbers, those the compiler spoke of in bold; the box is as tall as the program.
var spokenOf = {};
function showLines() {
  var count = code.value.split('\n').length;
  numbers.textContent = '';
  for (var line = 1; line <= count; ++line) {
    var number = document.createElement(spokenOf[line] ? 'b' : 'span');
    number.textContent = line;
    numbers.append(number, '\n');
  }
  code.rows = count;
}
code.addEventListener('input', showLines);

function busy(on) {
  editing.setAttribute('aria-busy', String(on));
  buttons.forEach(function (button) { button.disabled = on; });
}

document.getElementById('edit').addEventListener('click', function () {
  // The editor takes the place of the source as built, and of the words about its marks.
  source.hidden = true;
  document.getElementById('source-said').hidden = true;
  document.getElementById('edit').parentNode.hidden = true;
  document.getElementById('editor').hidden = false;
  code.value = built.source;
  showLines();
  code.focus();
});

// The service worker keeps what the page fetches, so that after one visit it works offline. The
// compiler's worker is only kept if the page is in the service worker's hands when it starts: a
// first run waits for that, 3 seconds at most (a reload that bypassed the worker never is).
var controlled = Promise.resolve();
if (served && 'serviceWorker' in navigator) {
  var compilerVersion = editing.dataset.compiler;
  controlled = navigator.serviceWorker.register('sw.js?compiler=' + compilerVersion)
    .then(function () { return navigator.serviceWorker.ready; })
    .then(function () {
      return navigator.serviceWorker.controller || new Promise(function (resolve) {
        navigator.serviceWorker.addEventListener('controllerchange', resolve);
        setTimeout(resolve, 3000);
      });
    })
    .catch(function () {});
}

var megabyte = 1000 * 1000;
var compiler = null;
function compile(text) {
  return new Promise(function (resolve) {
    if (!compiler) {
      compiler = new Worker('compile.js', { type: 'module' });
    }
    var progress = document.getElementById('fetched');
    compiler.onmessage = function (event) {
      if ('fetched' in event.data) {
        document.getElementById('fetching').hidden = false;
        progress.value = event.data.fetched;
        document.getElementById('fetched-said').textContent =
          (event.data.fetched / megabyte).toFixed(1) + ' of ' +
          (progress.max / megabyte).toFixed(1) + ' MB';
        return;
      }
      document.getElementById('fetching').hidden = true;
      resolve(event.data);
    };
    compiler.onerror = function (event) {
      event.preventDefault();
      compiler.terminate();
      compiler = null;
      resolve({ failed: 'the compiler could not be loaded (' + (event.message || 'no reason given') +
        '); with the connection back, run it again' });
    };
    compiler.postMessage({ source: text, command: document.getElementById('command').textContent });
  });
}

// Runs the program in a worker of its own, which is ended after the time limit, whatever it
// does; what it printed until then comes as it prints it. The limit counts from the program's
// start: on a busy machine the worker's own start can take seconds, which are not the program's
// (a minute at most).
function run(wasm) {
  return new Promise(function (resolve) {
    var ran = { stdout: '', stderr: '', status: null, cut: false, fault: '', started: false,
      stopped: 0 };
    var worker = new Worker('run.js', { type: 'module' });
    var timer;
    var end = function () {
      clearTimeout(timer);
      worker.terminate();
      resolve(ran);
    };
    var stopAfter = function (seconds) {
      clearTimeout(timer);
      timer = setTimeout(function () {
        ran.stopped = seconds;
        end();
      }, seconds * 1000);
    };
    stopAfter(60);
    worker.onmessage = function (event) {
      var said = event.data;
      if (said.started) {
        ran.started = true;
        stopAfter(timeLimit);
        return;
      }
      if ('text' in said) {
        ran[said.stream] += said.text;
        return;
      }
      ran.status = said.status;
      ran.cut = said.cut;
      ran.fault = said.fault;
      end();
    };
    worker.onerror = function (event) {
      event.preventDefault();
      ran.fault = event.message || 'the runner failed';
      end();
    };
    worker.postMessage({ wasm: wasm, limit: outputLimit }, [wasm.buffer]);
  });
}

function lines(numbers) {
  return (numbers.length === 1 ? 'line ' : 'lines ') + numbers.join(', ');
}

// What the compiler said, and the lines it spoke of, in words.
function showDiagnostics(said) {
  diagnostics.textContent = said;
  diagnostics.hidden = !said;
  spokenOf = {};
  var counts = { error: 0, warning: 0 };
  var places = [];
  var found = /^main\.cpp:(\d+):\d+: (error|warning)/gm;
  for (var match = found.exec(said); match; match = found.exec(said)) {
    counts[match[2]] += 1;
    if (!spokenOf[match[1]]) {
      spokenOf[match[1]] = true;
      places.push(Number(match[1]));
    }
  }
  showLines();
  var words = [];
  if (counts.error) {
    words.push(counts.error + (counts.error === 1 ? ' error' : ' errors'));
  }
  if (counts.warning) {
    words.push(counts.warning + (counts.warning === 1 ? ' warning' : ' warnings'));
  }
  return words.length ? words.join(' and ') + ', on ' + lines(places) : '';
}

function showRun(ran, types) {
  table.textContent = ran.stdout;
  errors.textContent = ran.stderr;
  errors.hidden = !ran.stderr;
  var ending;
  if (ran.stopped) {
    exitStatus.textContent = 'none: it was stopped';
    ending = ran.started ? 'It was stopped after ' + timeLimit + ' seconds, still running: does ' +
      'a loop never end?' : 'It had not started after ' + ran.stopped + ' seconds, so it was ' +
      'stopped: the machine may be busy, run it again.';
  } else if (ran.fault) {
    exitStatus.textContent = 'none: it crashed';
    ending = 'It crashed: WebAssembly stopped it (' + ran.fault + ').';
  } else if (ran.cut) {
    exitStatus.textContent = 'none: it was stopped';
    ending = 'It printed more than ' + outputLimit / 1024 + ' KiB, so it was stopped and what it ' +
      'printed is cut there.';
  } else {
    exitStatus.textContent = ran.status;
    ending = 'It ran, with exit status ' + ran.status + '.';
  }
  // Only a program that ran to its end is explained, and only from two arrays the page can name.
  var whole = !ran.stopped && !ran.fault && !ran.cut;
  if (whole && types) {
    document.querySelectorAll('[data-type]').forEach(function (name) {
      name.textContent = types[Number(name.dataset.type)];
    });
    if (self.explainTable()) {
      return ending + ' What it printed, its sizes and the picture above are the edited ' +
        'program\'s: ' + document.querySelector('[data-size="0"]').textContent + ' per ' +
        types[0] + ', ' + document.querySelector('[data-size="1"]').textContent + ' per ' +
        types[1] + '.';
    }
  }
  document.getElementById('explained').hidden = true;
  document.getElementById('pictured').hidden = true;
  if (!whole) {
    return ending;
  }
  if (!types) {
    return ending + ' The sizes and the picture are left out: they are read from two arrays ' +
      'of four declared in the form short shorts[4]{};, which the program no longer has.';
  }
  return ending + ' What it printed is not a table of addresses like the built program\'s, so ' +
    'the sizes and the picture, which are read from one, are left out.';
}

document.getElementById('compile').addEventListener('click', function () {
  var text = code.value;
  busy(true);
  state.textContent = 'Compiling\u2026';
  controlled.then(function () { return compile(text); }).then(function (compiled) {
    if (compiled.failed) {
      state.textContent = 'It was not compiled: ' + compiled.failed + '.';
      return null;
    }
    var spoken = showDiagnostics(compiled.diagnostics);
    if (!compiled.wasm) {
      state.textContent = 'It did not compile' + (spoken ? ': ' + spoken : '') + '. The results ' +
        'above are still the last program\'s.';
      return null;
    }
    state.textContent = 'Running\u2026';
    return run(compiled.wasm).then(function (ran) {
      state.textContent = (spoken ? 'It compiled, with ' + spoken + '. ' : '') +
        showRun(ran, declaredTypes(text));
    });
  }).finally(function () { busy(false); });
});

document.getElementById('reset').addEventListener('click', function () {
  code.value = built.source;
  showDiagnostics('');
  showRun({ stdout: built.table, stderr: built.errors, status: built.status }, built.types);
  state.textContent = 'Back to the program as built, and what it printed.';
  code.focus();
});
