// Refused edits of the amount box in the desktop window (WebKitGTK), with real key presses, a
// real paste, a real drag of the pointer and compositions of GTK's own input method: the text, the
// caret and the selection stay as they were, so the next key lands where the user put the caret.
// The table is the one the Chromium tests run.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { TITLE, equal, makeUser, options, removeWhenIdle, story, withApp } from './fixture.mjs';
import { KEY, chord, down, press, up, waitFor } from './webdriver.mjs';

const opts = options();
const table = JSON.parse(fs.readFileSync(path.join(opts.frontend, 'tests/browser/fixtures/refused-edits.json'), 'utf8'));
const cases = table.cases.filter((c) => !c.only || c.only === 'webkitgtk');
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-refused-'));
const user = makeUser(root);

/** A key of the table ("2", "Backspace", "Shift+ArrowLeft") or a run of characters as presses. */
function keysOf(text) {
  if (text === 'Shift+ArrowLeft') return chord(KEY.Shift, KEY.ArrowLeft);
  if (KEY[text]) return press(KEY[text]);
  return [...text].flatMap(press);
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

const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();

/** Types `text` into the cheque number box and selects it there, ready to be dragged. */
async function selectInNumberBox(s, text) {
  await (await s.find('#cheque-number')).click();
  await s.perform([...chord(KEY.Control, 'a'), ...press(KEY.Backspace), ...keysOf(text), ...chord(KEY.Control, 'a')]);
}

/**
 * Drags the text selected in the cheque number box into the middle of the amount box with the X
 * server's own pointer, as a hand on the mouse does, and waits until the drag has ended there.
 */
async function drop(s) {
  await s.execute(`window.__drag = { dropped: false, ended: false };
    document.querySelector('#amount').addEventListener('drop', () => { window.__drag.dropped = true; }, { once: true });
    document.addEventListener('dragend', () => { window.__drag.ended = true; }, { once: true, capture: true });`);
  const id = xdotool('search', '--sync', '--onlyvisible', '--name', TITLE).split('\n')[0];
  const at = xdotool('getwindowgeometry', '--shell', id);
  const [left, top] = ['X', 'Y'].map((k) => Number(new RegExp(`${k}=(\\d+)`).exec(at)[1]));
  const boxes = await s.execute(`return ['#cheque-number', '#amount'].map((css) => {
    const b = document.querySelector(css).getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });`);
  const [from, to] = [[boxes[0][0] + 8, boxes[0][1] + boxes[0][3] / 2], [boxes[1][0] + boxes[1][2] / 2, boxes[1][1] + boxes[1][3] / 2]]
    .map(([x, y]) => [Math.round(left + x), Math.round(top + y)]);
  // Pressed, then moved in steps past the drag threshold and over to the amount box.
  const moves = [1, 2, 3, 4, 5, 6, 7, 8].flatMap((i) => ['mousemove',
    String(Math.round(from[0] + ((to[0] - from[0]) * i) / 8)), String(Math.round(from[1] + ((to[1] - from[1]) * i) / 8)), 'sleep', '0.05']);
  xdotool('mousemove', ...from.map(String), 'mousedown', '1', 'sleep', '0.2', ...moves, 'mouseup', '1');
  await waitFor('the drag to end', async () => (await s.execute('return window.__drag.ended;')) === true);
  equal(await s.execute('return window.__drag.dropped;'), true, 'the drop reached the amount box');
  // The amount box gets the focus back with the selection it keeps.
  await s.execute(`document.querySelector('#amount').focus();`);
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
          await selectInNumberBox(s, c.refused.paste);
          await s.perform([...chord(KEY.Control, 'c'), ...press(KEY.Backspace)]);
        }
        await amount.click();
        const [anchor, focus] = c.selection;
        const extend = focus > anchor ? KEY.ArrowRight : KEY.ArrowLeft;
        await s.perform([
          ...chord(KEY.Control, 'a'), ...press(KEY.Backspace), ...keysOf(c.start), ...press(KEY.Home),
          ...Array(anchor).fill(press(KEY.ArrowRight)).flat(),
          ...Array(Math.abs(focus - anchor)).fill(chord(KEY.Shift, extend)).flat(),
        ]);
        // The dragged text waits selected in its own box; the amount box keeps its selection.
        if (c.refused.drop !== undefined) await selectInNumberBox(s, c.refused.drop);
        const before = await boxState(s);
        equal([before.text, before.start, before.end], [c.start, Math.min(anchor, focus), Math.max(anchor, focus)], `${c.name}: the box before`);

        if (c.refused.drop !== undefined) {
          await drop(s);
          equal(await s.execute('return document.querySelector("#cheque-number").value;'), c.refused.drop, `${c.name}: the dragged text stays in its box`);
        } else await s.perform(refusedKeys(c.refused));
        const between = await boxState(s);
        if (c.between === undefined) equal(between, before, `${c.name}: the box after the refused edit`);
        else equal(between.text, c.between, `${c.name}: the box after the keys`);

        await s.perform(keysOf(c.next));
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
