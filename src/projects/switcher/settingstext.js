'use strict';
// Settings files as the editor keeps them: JSON with comments and trailing
// commas, changed in their own text so that the user's comments and layout stay.

const { replaceFile } = require('./files');

// The text as a tree of values, each with its place in the text; null when the
// text is no such JSON. Objects keep their members in order, duplicates too.
function parseSettings(text) {
  let at = 0;

  const skip = () => {
    for (;;) {
      if (/[\s\ufeff]/.test(text[at] || '')) ++at;
      else if (text.startsWith('//', at)) {
        const end = text.indexOf('\n', at);
        at = end < 0 ? text.length : end;
      } else if (text.startsWith('/*', at)) {
        const end = text.indexOf('*/', at + 2);
        if (end < 0) throw new SyntaxError('unterminated comment');
        at = end + 2;
      } else return;
    }
  };

  const string = () => {
    const start = at;
    for (++at; at < text.length && text[at] !== '"'; ++at) {
      if (text[at] === '\\') ++at;
    }
    if (at >= text.length) throw new SyntaxError('unterminated string');
    ++at;
    return JSON.parse(text.slice(start, at));
  };

  // After the opening bracket: values, each but the last followed by a comma,
  // which may also follow the last.
  const items = (close, item) => {
    for (skip(); text[at] !== close; skip()) {
      item();
      skip();
      if (text[at] === ',') {
        ++at;
      } else if (text[at] !== close) throw new SyntaxError('expected , or ' + close);
    }
    ++at;
  };

  const value = () => {
    skip();
    const start = at;
    if (text[at] === '{') {
      ++at;
      const members = [];
      items('}', () => {
        if (text[at] !== '"') throw new SyntaxError('expected a key');
        const keyStart = at;
        const key = string();
        skip();
        if (text[at++] !== ':') throw new SyntaxError('expected :');
        members.push({ key, keyStart, value: value() });
      });
      return { kind: 'object', start, end: at, members };
    }
    if (text[at] === '[') {
      ++at;
      const elements = [];
      items(']', () => elements.push(value()));
      return { kind: 'array', start, end: at, elements };
    }
    if (text[at] === '"') return { kind: 'value', start, value: string(), end: at };
    const literal = /^(?:true|false|null|-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?)/.exec(text.slice(at));
    if (!literal) throw new SyntaxError('unexpected text');
    at += literal[0].length;
    return { kind: 'value', start, value: JSON.parse(literal[0]), end: at };
  };

  try {
    const root = value();
    skip();
    return at === text.length ? root : null;
  } catch (error) {
    if (error instanceof SyntaxError) return null;
    throw error;
  }
}

// The plain value of a parsed node; of duplicate keys the last counts, as in the editor.
function plain(node) {
  if (node.kind === 'object') return Object.fromEntries(node.members.map((m) => [m.key, plain(m.value)]));
  if (node.kind === 'array') return node.elements.map(plain);
  return node.value;
}

function sameValue(a, b) {
  return JSON.stringify(canonical(a)) === JSON.stringify(canonical(b));
}

function canonical(value) {
  if (Array.isArray(value)) return value.map(canonical);
  if (value === null || typeof value !== 'object') return value;
  return Object.keys(value).sort().map((k) => [k, canonical(value[k])]);
}

function lineStart(text, offset) {
  return text.lastIndexOf('\n', offset - 1) + 1;
}

function indentAt(text, offset) {
  return /^[ \t]*/.exec(text.slice(lineStart(text, offset)))[0];
}

// The text with `"<member>": null` added to the top-level object setting
// `key`, placed and indented like its other members, a comma added where one is
// needed. Null, and nothing to change, unless the setting is there exactly
// once, its value equals `expected` (so that this is the file the editor
// read), and it does not name the member yet.
function withNullMember(text, key, member, expected) {
  const root = parseSettings(text);
  if (!root || root.kind !== 'object') return null;
  const settings = root.members.filter((m) => m.key === key);
  if (settings.length !== 1) return null;
  const object = settings[0].value;
  if (object.kind !== 'object' || !sameValue(plain(object), expected)) return null;
  if (Object.prototype.hasOwnProperty.call(expected, member)) return null;

  const entry = JSON.stringify(member) + ': null';
  const newline = text.includes('\r\n') ? '\r\n' : '\n';
  const close = object.end - 1;
  const last = object.members[object.members.length - 1];
  // Where the members end: after the last value, or its comma.
  let after = last ? last.value.end : object.start + 1;
  const comma = last ? /^(?:\s|\/\/[^\n]*|\/\*[\s\S]*?\*\/)*,/.exec(text.slice(after)) : null;
  if (comma) after += comma[0].length;
  const ownLine = lineStart(text, close) > after && /^[ \t]*$/.test(text.slice(lineStart(text, close), close));

  const edits = [];
  if (ownLine) {
    if (last && !comma) edits.push([last.value.end, ',']);
    const indent = last ? indentAt(text, last.keyStart) : indentAt(text, close) + (indentAt(text, settings[0].keyStart) || '    ');
    edits.push([lineStart(text, close), indent + entry + newline]);
  } else if (!last) {
    edits.push([object.start + 1, ' ' + entry + (text[object.start + 1] === '}' ? ' ' : '')]);
  } else {
    edits.push([after, (comma ? ' ' : ', ') + entry]);
  }
  let changed = text;
  for (const [offset, insert] of edits.reverse()) changed = changed.slice(0, offset) + insert + changed.slice(offset);

  // Every other value stays as it was.
  const check = parseSettings(changed);
  const want = plain(root);
  want[key] = { ...expected, [member]: null };
  return check && sameValue(plain(check), want) ? changed : null;
}

// The same change made to a settings file, replacing it only once the new
// text is complete on disk; a link stays a link. False, and the file
// untouched, when the file cannot be read whole as UTF-8 or changed this way.
function addNullMember(fs, file, key, member, expected) {
  let target;
  let bytes;
  try {
    target = fs.realpathSync(file);
    bytes = fs.readFileSync(target);
  } catch {
    return false;
  }
  const text = bytes.toString('utf8');
  if (!Buffer.from(text, 'utf8').equals(bytes)) return false;
  const changed = withNullMember(text, key, member, expected);
  if (changed === null) return false;
  try {
    replaceFile(fs, target, Buffer.from(changed, 'utf8'));
  } catch {
    return false;
  }
  return true;
}

module.exports = { parseSettings, plain, withNullMember, addNullMember };
