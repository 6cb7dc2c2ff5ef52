// Refused edits of the amount box in the desktop window (WebKitGTK), with real key presses, a
// real paste and compositions of GTK's own input method: the text, the caret and the selection
// stay as they were, so the next key lands where the user put the caret. The table is the one the
// Chromium tests run.
import fs from 'node:fs';
import path from 'node:path';
import { equal, makeUser, options, removeWhenIdle, story, withApp } from './fixture.mjs';

const KEY = {
  Home: '\uE011', ArrowLeft: '\uE012', ArrowRight: '\uE014', Shift: '\uE008', Control: '\uE009',
  Backspace: '\uE003', Delete: '\uE017', Enter: '\uE007',
};

const opts = options();
const table = JSON.parse(fs.readFileSync(path.join(opts.frontend, 'tests/browser/fixtures/refused-edits.json'), 'utf8'));
const cases = table.cases.filter((c) => !c.only || c.only === 'webkitgtk');
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-refused-'));
const user = makeUser(root);

const down = (value) => ({ type: 'keyDown', value });
const up = (value) => ({ type: 'keyUp', value });
const press = (value) => [down(value), up(value)];
const chord = (modifier, value) => [down(modifier), ...press(value), up(modifier)];

/** A key of the table ("2", "Backspace", "Shift+ArrowLeft") or a run of characters as presses. */
function keysOf(text) {
  if (text === 'Shift+ArrowLeft') return chord(KEY.Shift, KEY.ArrowLeft);
  if (KEY[text]) return press(KEY[text]);
  return [...text].flatMap(press);
}

async function perform(s, actions) {
  await s.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  await s.cmd('DELETE', '/actions');
}

function boxState(s) {
  return s.execute(`const el = document.querySelector('#amount');
    return { text: el.value, start: el.selectionStart, end: el.selectionEnd, direction: el.selectionDirection };`);
}

/** One composition of GTK's own input method per character: Ctrl+Shift+U, its code in hex, Enter. */
function composed(text) {
  return [...text].flatMap((ch) => [
    down(KEY.Control), down(KEY.Shift), ...press('u'), up(KEY.Shift), up(KEY.Control),
    ...keysOf(ch.codePointAt(0).toString(16)), ...press(KEY.Enter),
  ]);
}

function refusedKeys(r) {
  if (r.keys !== undefined) return keysOf(r.keys);
  if (r.paste !== undefined) return chord(KEY.Control, 'v');
  if (r.held !== undefined) return [...Array(r.repeats + 1).fill(down(r.held)), up(r.held)];
  // A character the keyboard has no key for: the input method puts it in without composing.
  if (r.commit !== undefined || r.insert !== undefined) return [...composed(r.commit ?? ''), ...keysOf(r.insert ?? '')];
  throw new Error(`no way to make ${JSON.stringify(r)} here`);
}

try {
  await story('refused edits', [
    ['each refused edit leaves the amount box as it was and the next key lands at the caret', () => withApp(opts, user, 'refused', async (app) => {
      const s = app.session;
      const amount = await s.find('#amount');
      const rows = [];
      for (const c of cases) {
        if (c.refused.paste !== undefined) {
          // Onto the clipboard as a user does: typed into the cheque number box and copied.
          await (await s.find('#cheque-number')).click();
          await perform(s, [...keysOf(c.refused.paste), ...chord(KEY.Control, 'a'), ...chord(KEY.Control, 'c'), ...press(KEY.Backspace)]);
        }
        await amount.click();
        const [anchor, focus] = c.selection;
        const extend = focus > anchor ? KEY.ArrowRight : KEY.ArrowLeft;
        await perform(s, [
          ...chord(KEY.Control, 'a'), ...press(KEY.Backspace), ...keysOf(c.start), ...press(KEY.Home),
          ...Array(anchor).fill(press(KEY.ArrowRight)).flat(),
          ...Array(Math.abs(focus - anchor)).fill(chord(KEY.Shift, extend)).flat(),
        ]);
        const before = await boxState(s);
        equal([before.text, before.start, before.end], [c.start, Math.min(anchor, focus), Math.max(anchor, focus)], `${c.name}: the box before`);

        await perform(s, refusedKeys(c.refused));
        const between = await boxState(s);
        if (c.between === undefined) equal(between, before, `${c.name}: the box after the refused edit`);
        else equal(between.text, c.between, `${c.name}: the box after the keys`);

        await perform(s, keysOf(c.next));
        const after = await boxState(s);
        equal(after.text, c.final, `${c.name}: the box after ${c.next}`);
        if (c.selected) equal([after.start, after.end], c.selected, `${c.name}: the selection after ${c.next}`);
        rows.push(`${c.name}: "${c.start}" at [${c.selection}], then ${c.next}: "${after.text}"`);
      }
      process.stdout.write(rows.map((r) => `  ${r}\n`).join(''));
    })],
  ]);
} finally {
  await removeWhenIdle(root);
}
