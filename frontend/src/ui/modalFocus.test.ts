import { afterEach, describe, expect, test } from 'vitest';
import { holdFocus } from './modalFocus';

// body > root > [workspace, toast, settings frame > panel (> nested frame), alert frame]. Nothing is
// laid out here, so no control counts as a Tab stop and a frame gives its panel the focus (the
// browser tests see the first control take it).
function page() {
  document.body.innerHTML = `
    <div id="root">
      <div id="workspace"><button id="opener">Open</button></div>
      <div id="toast" aria-live="polite">Saved</div>
      <div id="toasts" data-toasts=""><div role="alert">Not read <button>Dismiss</button></div></div>
      <div id="settings"><div id="settings-panel" role="dialog"><button id="create">New</button>
        <div id="nested"><div id="nested-panel" role="dialog"><input id="name"></div></div></div></div>
      <div id="alert"><div id="alert-panel" role="alertdialog"><button id="ok">OK</button></div></div>
    </div>`;
  const $ = (id: string) => document.getElementById(id)!;
  return $;
}

const inert = (...ids: string[]) => ids.map((id) => document.getElementById(id)!.hasAttribute('inert'));

afterEach(() => {
  document.body.innerHTML = '';
});

describe('holding the focus in the topmost frame', () => {
  test('an alert above a dialog: only the alert can be reached, and each close gives the focus back', () => {
    const $ = page();
    $('opener').focus();
    const releaseSettings = holdFocus($('settings'), 1);
    expect(document.activeElement).toBe($('settings-panel'));
    // The live toast and the corner of toasts stay out of it: they must still be announced.
    expect(inert('workspace', 'toast', 'toasts', 'settings')).toEqual([true, false, false, false]);

    const releaseAlert = holdFocus($('alert'), 2);
    expect(document.activeElement).toBe($('alert-panel'));
    expect(inert('workspace', 'settings', 'alert')).toEqual([true, true, false]);

    releaseAlert();
    expect(inert('workspace', 'settings')).toEqual([true, false]);
    expect(document.activeElement).toBe($('settings-panel'));

    releaseSettings();
    expect(inert('workspace', 'settings', 'alert')).toEqual([false, false, false]);
    expect(document.activeElement).toBe($('opener'));
  });

  test('a dialog nested in another: the rest of the outer panel is out of reach, the nested one is not', () => {
    const $ = page();
    const releaseSettings = holdFocus($('settings'), 1);
    $('create').focus();
    const releaseNested = holdFocus($('nested'), 1);
    expect(inert('create', 'nested', 'settings-panel', 'workspace')).toEqual([true, false, false, true]);
    $('name').focus();
    releaseNested();
    expect(document.activeElement).toBe($('create'));
    expect(inert('create')).toEqual([false]);
    releaseSettings();
  });

  test('a close leaves alone a focus that has gone elsewhere, and an attribute the page set itself', () => {
    const $ = page();
    $('toast').setAttribute('inert', '');
    $('opener').focus();
    const release = holdFocus($('settings'), 1);
    $('toast').tabIndex = -1;
    $('toast').focus();
    release();
    expect(document.activeElement).toBe($('toast'));
    expect(inert('toast')).toEqual([true]);
  });
});
