'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseSettings, plain, withNullMember } = require('../../../src/projects/switcher/settingstext');

const key = 'terminal.integrated.env.linux';
const member = 'CLAUDE_CONFIG_DIR';

test('the member is added in the text, placed and indented like its neighbours', () => {
  const cases = [
    ['own lines, a comment after the last value',
      '{\n  "terminal.integrated.env.linux": {\n    "LANG": "C" // mine\n  }\n}\n',
      '{\n  "terminal.integrated.env.linux": {\n    "LANG": "C", // mine\n    "CLAUDE_CONFIG_DIR": null\n  }\n}\n'],
    ['own lines after a trailing comma and a comment line',
      '{\n    "a": 1,\n    "terminal.integrated.env.linux": {\n        "LANG": "C",\n        // "X": "y"\n    },\n}',
      '{\n    "a": 1,\n    "terminal.integrated.env.linux": {\n        "LANG": "C",\n        // "X": "y"\n        "CLAUDE_CONFIG_DIR": null\n    },\n}'],
    ['one line', '{"terminal.integrated.env.linux": {"LANG": "C"}}',
      '{"terminal.integrated.env.linux": {"LANG": "C", "CLAUDE_CONFIG_DIR": null}}'],
    ['one line with a trailing comma', '{"terminal.integrated.env.linux": { "LANG": "C", }}',
      '{"terminal.integrated.env.linux": { "LANG": "C", "CLAUDE_CONFIG_DIR": null }}'],
    ['empty', '{"terminal.integrated.env.linux": {}}', '{"terminal.integrated.env.linux": { "CLAUDE_CONFIG_DIR": null }}'],
    ['empty over lines, tabs', '{\n\t"terminal.integrated.env.linux": {\n\t}\n}',
      '{\n\t"terminal.integrated.env.linux": {\n\t\t"CLAUDE_CONFIG_DIR": null\n\t}\n}'],
    ['line ends of Windows', '{\r\n  "terminal.integrated.env.linux": {\r\n    "LANG": "C"\r\n  }\r\n}\r\n',
      '{\r\n  "terminal.integrated.env.linux": {\r\n    "LANG": "C",\r\n    "CLAUDE_CONFIG_DIR": null\r\n  }\r\n}\r\n'],
    ['comment marks, braces and commas inside strings, a byte order mark',
      '\ufeff{"x": "// } /* ,", "terminal.integrated.env.linux": {"A": "}, ]"} /* } */}',
      '\ufeff{"x": "// } /* ,", "terminal.integrated.env.linux": {"A": "}, ]", "CLAUDE_CONFIG_DIR": null} /* } */}'],
  ];
  for (const [name, text, edited] of cases) {
    const expected = plain(parseSettings(text))[key];
    assert.equal(withNullMember(text, key, member, expected), edited, name);
  }
});

test('a text that cannot be changed that way is left alone', () => {
  const cases = [
    ['not JSON', '{"terminal.integrated.env.linux": {"LANG": "C"}', { LANG: 'C' }],
    ['unterminated comment', '{"terminal.integrated.env.linux": {"LANG": "C"}} /*', { LANG: 'C' }],
    ['top-level list', '[{"terminal.integrated.env.linux": {"LANG": "C"}}]', { LANG: 'C' }],
    ['no such setting', '{"terminal.integrated.env.osx": {"LANG": "C"}}', { LANG: 'C' }],
    ['the setting twice', '{"terminal.integrated.env.linux": {"LANG": "C"}, "terminal.integrated.env.linux": {"LANG": "C"}}', { LANG: 'C' }],
    ['not an object', '{"terminal.integrated.env.linux": "LANG=C"}', { LANG: 'C' }],
    ['another value than the editor read', '{"terminal.integrated.env.linux": {"LANG": "C", "TZ": "UTC"}}', { LANG: 'C' }],
    ['the member is there', '{"terminal.integrated.env.linux": {"CLAUDE_CONFIG_DIR": "/x"}}', { CLAUDE_CONFIG_DIR: '/x' }],
  ];
  for (const [name, text, expected] of cases) assert.equal(withNullMember(text, key, member, expected), null, name);
});

test('settings text is read as the editor reads it', () => {
  const cases = [
    ['{} // end', {}],
    ['{"a": [1, 2.5e3, -0, true, null, "s\\"",], /* c */ "b": {"c": {},},}', { a: [1, 2500, -0, true, null, 's"'], b: { c: {} } }],
    ['{"a": 1 "b": 2}', null],
    ['{"a": 01}', null],
    ['{"a": [1,,2]}', null],
    ['{,}', null],
    ['', null],
    ['{"a": "line\nbreak"}', null],
  ];
  for (const [text, value] of cases) {
    const tree = parseSettings(text);
    if (value === null) assert.equal(tree, null, text);
    else assert.deepEqual(plain(tree), value, text);
  }
});
