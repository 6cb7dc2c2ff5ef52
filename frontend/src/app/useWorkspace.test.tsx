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
