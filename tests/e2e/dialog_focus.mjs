// The keyboard under each dialog in the desktop window's web view, with WebDriver key presses: the
// dialog takes the focus, Tab and Shift+Tab go round its own controls and never reach the
// workspace behind, and closing it gives the focus back to the control that opened it.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, equal, makeUser, options, removeWhenIdle, story, withApp } from './fixture.mjs';
import { waitFor } from './webdriver.mjs';

const opts = options();
const { DIALOGS, focusInPanel, focusOpener, openerHasFocus, reachWorkspace } = await import(
  pathToFileURL(path.join(opts.frontend, 'tests/browser/fixtures/dialog-focus.mjs')).href);
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-focus-'));
const user = makeUser(root);

const KEY = { Tab: '\uE004', Shift: '\uE008', Enter: '\uE007' };
const call = (fn) => `return (${fn.toString()})(arguments[0]);`;

/** Presses `key`, with Shift held when asked, as one key stroke of the keyboard. */
async function press(s, key, shift = false) {
  const strokes = [{ type: 'keyDown', value: KEY[key] }, { type: 'keyUp', value: KEY[key] }];
  const actions = shift ? [{ type: 'keyDown', value: KEY.Shift }, ...strokes, { type: 'keyUp', value: KEY.Shift }] : strokes;
  await s.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  await s.cmd('DELETE', '/actions');
}

async function openByKeyboard(s, d) {
  const parent = DIALOGS.find((p) => p.name === d.inside);
  if (parent) await openByKeyboard(s, parent);
  check(await s.execute(call(focusOpener), d.opener), `the opener of the ${d.name} takes the focus`);
  await press(s, 'Enter');
  await s.find(d.panel);
}

try {
  await story('dialog focus', DIALOGS.map((d) => [`the ${d.name} keeps the keyboard and gives the focus back`, () => withApp(opts, user, `focus-${d.name.replace(/ /g, '-')}`, async (app) => {
    const s = app.session;
    if (d.cheque) {
      // The amount first: the payee's suggestions open over the fields below it.
      await (await s.find('#amount')).click();
      await s.typeKeys('1500');
      await (await s.find('#payee')).click();
      await s.typeKeys('Ceylon Electricity Board');
    }
    await openByKeyboard(s, d);
    let at = await s.execute(call(focusInPanel), d.panel);
    check(at.inside, `on opening the focus is on ${at.at}`);
    const n = at.stops;
    check(n > 1, `${n} Tab stops in the ${d.name}`);
    for (const [shift, step] of [[false, 1], [true, -1]]) {
      for (let i = 1; i <= n + 2; i++) {
        const expected = at.index < 0 ? (step > 0 ? 0 : n - 1) : (at.index + step + n) % n;
        await press(s, 'Tab', shift);
        at = await s.execute(call(focusInPanel), d.panel);
        const what = `after ${shift ? 'Shift+Tab' : 'Tab'} ${i} of ${n + 2}`;
        check(at.inside, `${what} the focus is on ${at.at}`);
        equal(at.index, expected, `${what}, the Tab stop`);
      }
    }
    // Not even a script's focus reaches the covered workspace: the web view keeps it inert.
    equal(await s.execute(call(reachWorkspace)), [], 'the workspace controls that took the focus');
    check((await s.execute(call(focusInPanel), d.panel)).inside, 'the focus stays in the dialog');
    process.stdout.write(`  ${d.name}: ${n} Tab stops, ${2 * (n + 2)} presses, all inside\n`);
    await s.execute(`document.querySelector(arguments[0] + ' button[aria-label=Close]').focus();`, d.panel);
    await press(s, 'Enter');
    await waitFor(`the ${d.name} to close`, async () => !(await s.execute('return !!document.querySelector(arguments[0]);', d.panel)));
    check(await s.execute(call(openerHasFocus), d.opener), `after closing the ${d.name} the opener holds the focus`);
  })]));
} finally {
  await removeWhenIdle(root);
}
