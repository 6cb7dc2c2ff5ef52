// The start of the workspace as the page runs it: the load's own message and a
// failed write-back are both told.
import { cleanup, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import App from '../App';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MESSAGES, STORAGE_KEYS } from '../model';

afterEach(() => {
  vi.restoreAllMocks();
});

const toast = () => screen.queryByText((_, el) => el?.getAttribute('aria-live') === 'polite')?.textContent ?? null;
const notice = () => screen.queryByRole('alert')?.textContent ?? null;
const kept = MESSAGES.storedValueKept('register', `${STORAGE_KEYS.records}_backup`);

// What could not be read is a notice that stays; a failed write alone is a passing toast.
describe('the first toast', () => {
  it.each([
    ['an unreadable register, storage working', '[broken', true, kept, null],
    ['a readable start, every write failing', undefined, false, null, MESSAGES.saveFailed],
    ['an unreadable register, every write failing', '[broken', false,
      `${MESSAGES.storedValueNotKept('register')} ${MESSAGES.saveFailed}`, null],
  ])('%s', (_case, records, writable, expectedNotice, expectedToast) => {
    cleanup();
    localStorage.clear();
    if (records !== undefined) localStorage.setItem(STORAGE_KEYS.records, records);
    if (!writable) {
      vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
        throw new Error('unavailable');
      });
    }
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <StrictMode>
        <App />
      </StrictMode>,
    );
    expect([notice(), toast()]).toEqual([expectedNotice, expectedToast]);
  });
});

// In the desktop host a write counts as stored only once the host has seen it on disk.
describe('the host\'s word on what reached the disk', () => {
  const WHY = 'the web view has not written it to the register\'s file /data/localstorage/x within 4 seconds.';
  it.each([
    ['seen on disk', () => Promise.resolve('stored'), null],
    ['not seen', () => Promise.reject(WHY), MESSAGES.notStoredYet(WHY)],
  ])('%s', async (_case, confirm, expectedToast) => {
    cleanup();
    localStorage.clear();
    const asked: unknown[] = [];
    const host = globalThis as unknown as Record<string, unknown>;
    host.__VANTREL_HOST__ = true;
    host.__VANTREL__ = {
      invoke: (name: string, args: Record<string, unknown>) => {
        asked.push([name, args]);
        if (name === 'get_data_folder_space') return Promise.resolve({ folder: '/data', freeBytes: 1e9 });
        if (name === 'confirm_stored') return confirm();
        return Promise.reject(`Command ${name} not found`);
      },
    };
    vi.spyOn(console, 'error').mockImplementation(() => {});
    try {
      render(<App />);
      await vi.waitFor(() => expect(asked.some((a) => (a as [string])[0] === 'confirm_stored')).toBe(true));
      const [, args] = asked.find((a) => (a as [string])[0] === 'confirm_stored') as [string, { values: { key: string }[] }];
      // The start's write-back: every value it wrote, by key.
      expect(args.values.map((v) => v.key)).toEqual([STORAGE_KEYS.records, STORAGE_KEYS.templates, STORAGE_KEYS.activeTemplate, STORAGE_KEYS.calibration]);
      if (expectedToast) await screen.findByText(expectedToast);
      else await vi.waitFor(() => expect(toast()).toBe(null));
    } finally {
      delete host.__VANTREL_HOST__;
      delete host.__VANTREL__;
    }
  });
});
