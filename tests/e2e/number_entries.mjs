// The template settings' number entries in the desktop window (WebKitGTK): each reads its typed
// text as Chromium does (the same table runs there), and shows what was stored once left.
import fs from 'node:fs';
import path from 'node:path';
import { equal, makeUser, options, removeWhenIdle, story, withApp } from './fixture.mjs';
import { chord, KEY, waitFor } from './webdriver.mjs';
import { saveSettings } from './workspace.mjs';

const opts = options();
const table = JSON.parse(fs.readFileSync(path.join(opts.frontend, 'tests/browser/fixtures/number-entries.json'), 'utf8'));
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-numbers-'));
const user = makeUser(root);

try {
  await story('number entries', [
    ['typed, left and saved: the entries show and store the same in every engine', () => withApp(opts, user, 'numbers', async (app) => {
      const s = app.session;
      await (await s.find('button[aria-label="Cheque Book Templates & Custom Sizes"]')).click();
      await (await s.byText('button', 'Field Positions')).click();
      const shown = [];
      for (const c of table.cases) {
        const entry = await s.find(`#${c.entry}`);
        await entry.click();
        await s.perform(chord(KEY.Control, 'a'));
        await s.typeKeys(c.typed);
        await (await s.find('#field-crossing-fontSize')).click();
        shown.push(await entry.property('value'));
      }
      equal(shown, table.cases.map((c) => c.shown), 'what each entry shows once left');

      await saveSettings(s);
      const fields = await waitFor('the saved template', async () =>
        JSON.parse(await s.execute(`return JSON.stringify(JSON.parse(localStorage.getItem('cheque_desktop_templates'))[0].fields);`)));
      equal(table.cases.map((c) => fields[c.field][c.key]), table.cases.map((c) => c.stored), 'what Save stored');
    })],
  ]);
} finally {
  await removeWhenIdle(root);
}
