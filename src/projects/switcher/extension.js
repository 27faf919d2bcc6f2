'use strict';
// The module the editor loads. It only gathers what the switcher needs from
// the editor and the machine.

const fs = require('fs');
const os = require('os');
const vscode = require('vscode');
const switcher = require('./switcher');
const { summaryPath, readAccounts } = require('./accounts');

function activate(context) {
  const home = os.homedir();
  const summary = summaryPath(process.env, process.platform, home);
  switcher.activate(vscode, context, { home, readAccounts: () => readAccounts(fs, summary, home) });
}

module.exports = { activate };
