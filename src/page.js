// The page's own script. Emscripten puts it ahead of its runtime, which starts the program at once:
// it shows what the program prints, and, once the page is whole, works out from the printed
// addresses the sizes, the bytes table and the picture, so that they tell of the program as built.
var printed = document.getElementById('table');
var exitStatus = document.getElementById('status');
document.getElementById('run').hidden = false;

// The page holds the program's WebAssembly in base64 (#program-wasm): the browser decodes it, where
// it can, far faster than a loop over its characters would.
var wasmText = document.getElementById('program-wasm').textContent;
Module['wasmBinary'] = Uint8Array['fromBase64'] ? Uint8Array['fromBase64'](wasmText) :
  Uint8Array.from(atob(wasmText), function (c) { return c.charCodeAt(0); });

function bytesWord(count) {
  return count + (count === 1 ? ' byte' : ' bytes');
}

// The element type of array 0 or 1, as the page was built from main.cpp's declarations.
function typeName(side) {
  return document.querySelector('[data-type="' + side + '"]').textContent;
}

// Element n of array 0 or 1 in the picture, which row n of the bytes table marks.
function cell(side, n) {
  return document.getElementById('cell-' + side + '-' + n);
}

// A row is marked while it has the focus or the pointer, whichever comes and goes.
var focused = -1;
var pointed = -1;
function showMarks() {
  var said = [];
  for (var n = 0; n < 4; ++n) {
    var on = n === focused || n === pointed;
    for (var side = 0; side < 2; ++side) {
      cell(side, n).classList.toggle('marked', on);
      cell(side, n).setAttribute('aria-current', String(on));
    }
    if (on) {
      said.push('element [' + n + '] of each array, at ' + cell(0, n).dataset['address'] +
        ' and ' + cell(1, n).dataset['address']);
    }
  }
  document.getElementById('marked').textContent = said.length ? 'Marked: ' + said.join('; ') +
    '.' : '';
}

// How one step of the right-hand column reads in base 16, worked on the digits that change.
function hexStep(from, to, size) {
  var start = 0;
  while (from[start] === to[start]) {
    ++start;
  }
  start = Math.min(start, from.length - 2);
  var worth = function (digits) {
    var terms = digits.split('').map(function (digit, place) {
      var value = parseInt(digit, 16);
      var weight = Math.pow(16, digits.length - 1 - place);
      return weight === 1 ? String(value) : value + ' \u00d7 ' + weight;
    });
    return digits + ' is ' + terms.join(' + ') + ' = ' + parseInt(digits, 16);
  };
  var a = from.slice(start);
  var b = to.slice(start);
  return 'The addresses are written in hexadecimal, base 16: after 0 to 9 its digits go on with ' +
    'A to F for ten to fifteen, and each place is worth 16 times the place to its right. Row 1 ' +
    'of the ' + typeName(1) + ' column ends in \u2026' + b + ', row 0 in \u2026' + a + ': ' +
    worth(b) + ' and ' + worth(a) + ', and ' + parseInt(b, 16) + ' \u2212 ' + parseInt(a, 16) +
    ' = ' + size + '.';
}

// Everything below the table, from its addresses; a table of another form is left as it is. The
// hosted page's editor calls it again for each program it runs (explainTable), so it starts
// afresh; it says whether it found a table.
function explain() {
  var body = document.querySelector('#bytes tbody');
  var explained = document.getElementById('explained');
  var pictured = document.getElementById('pictured');
  explained.hidden = pictured.hidden = true;
  body.textContent = '';
  document.getElementById('array-0').textContent = '';
  document.getElementById('array-1').textContent = '';
  focused = pointed = -1;
  var lines = printed.textContent.split('\n');
  var rows = lines.slice(1, 5).map(function (line) {
    return /^pointer \+(\d): +([0-9A-F]+) +([0-9A-F]+)$/.exec(line);
  });
  if (lines.length !== 6 || rows.indexOf(null) !== -1) {
    return false;
  }
  var at = function (n, side) { return parseInt(rows[n][side + 2], 16); };
  var sizes = [at(1, 0) - at(0, 0), at(1, 1) - at(0, 1)];
  for (var n = 0; n < 4; ++n) {
    for (var side = 0; side < 2; ++side) {
      if (Number(rows[n][1]) !== n || sizes[side] < 1 || at(n, side) - at(0, side) !==
          n * sizes[side]) {
        return false;
      }
    }
  }
  document.querySelectorAll('[data-size]').forEach(function (fact) {
    fact.textContent = bytesWord(sizes[Number(fact.getAttribute('data-size'))]);
  });
  document.getElementById('hex').textContent = hexStep(rows[0][3], rows[1][3], sizes[1]);

  rows.forEach(function (row, n) {
    var line = body.insertRow();
    line.tabIndex = 0;
    var label = document.createElement('th');
    label.scope = 'row';
    label.textContent = 'pointer + ' + n;
    line.appendChild(label);
    var said = ['pointer + ' + n];
    sizes.forEach(function (size, side) {
      var offset = at(n, side) - at(0, side);
      var total = document.createElement('span');
      total.textContent = '+' + bytesWord(offset);
      var shown = line.insertCell();
      shown.appendChild(total);
      if (n > 0) {
        var product = document.createElement('span');
        product.textContent = '= ' + n + ' \u00d7 ' + size;
        shown.append(' ', product);
      }
      said.push(typeName(side) + ' +' + bytesWord(offset));

      var element = document.createElement('li');
      element.id = 'cell-' + side + '-' + n;
      element.dataset['address'] = row[side + 2];
      var squares = document.createElement('span');
      squares.className = 'bytes';
      squares.setAttribute('aria-hidden', 'true');
      for (var i = 0; i < size; ++i) {
        squares.appendChild(document.createElement('i'));
      }
      var name = document.createElement('b');
      name.textContent = '[' + n + ']';
      var address = document.createElement('code');
      address.textContent = row[side + 2];
      var place = document.createElement('small');
      place.textContent = size === 1 ? 'byte ' + offset :
        'bytes ' + offset + ' to ' + (offset + size - 1);
      element.append(name, ' ', address, squares, place);
      document.getElementById('array-' + side).appendChild(element);
    });
    line.setAttribute('aria-label', said.join(', '));
    line.addEventListener('focus', function () {
      focused = n;
      showMarks();
      cell(1, n).scrollIntoView({ block: 'nearest' });
    });
    line.addEventListener('blur', function () { focused = -1; showMarks(); });
    line.addEventListener('mouseenter', function () { pointed = n; showMarks(); });
    line.addEventListener('mouseleave', function () { pointed = -1; showMarks(); });
  });
  explained.hidden = pictured.hidden = false;
  showMarks();
  return true;
}

// A table wider than the screen says so below it, or its right-hand column would be out of sight
// with no sign that it is there.
function showWidth() {
  document.querySelectorAll('.scrolls').forEach(function (box) {
    box.nextElementSibling.hidden = box.scrollWidth <= box.clientWidth;
  });
}

self['explainTable'] = function () {
  var found = explain();
  showWidth();
  return found;
};

Module['print'] = function (line) {
  printed.textContent += line + '\n';
};
Module['printErr'] = function (line) {
  var errors = document.getElementById('errors');
  errors.hidden = false;
  errors.textContent += line + '\n';
};
Module['onExit'] = function (code) {
  exitStatus.textContent = code;
  // The rest of the page comes later than the program; and the widths are left until it is all
  // there, as asking for one now would lay the page out while it is still being read.
  document.addEventListener('DOMContentLoaded', function () {
    explain();
    showWidth();
    addEventListener('resize', showWidth);
  });
};
// Once main has returned and onExit has shown its status, there is nothing left to stop. The
// runtime's own way to quit is to throw, and a browser makes each throw costly: it works out where
// in the page it came from, which took longer than main's whole run.
Module['quit'] = function () {};
if (typeof WebAssembly !== 'object') {
  // The runtime stops at once; the notice says why in words.
  document.getElementById('no-wasm').hidden = false;
  exitStatus.textContent = 'not run';
  Module['printErr'] = function () {};
}
