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
const kept = MESSAGES.storedValueKept('register', `${STORAGE_KEYS.records}_backup`);

describe('the first toast', () => {
  it.each([
    ['an unreadable register, storage working', '[broken', true, kept],
    ['a readable start, every write failing', undefined, false, MESSAGES.saveFailed],
    ['an unreadable register, every write failing', '[broken', false,
      `${MESSAGES.storedValueNotKept('register')} ${MESSAGES.saveFailed}`],
  ])('%s', (_case, records, writable, expected) => {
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
    expect(toast()).toBe(expected);
  });
});
