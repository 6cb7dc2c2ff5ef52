import { afterEach, describe, expect, it, vi } from 'vitest';
import { openLocalStorage, readKey, writeKey } from './storage';
import { spyLogger } from './testing/fixtures';

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('openLocalStorage', () => {
  it('uses the page storage when it is there', () => {
    const storage = openLocalStorage(spyLogger());
    storage.setItem('cheque_desktop_payees', '[]');
    expect(localStorage.getItem('cheque_desktop_payees')).toBe('[]');
  });

  it('falls back to a storage that reads nothing and refuses writes when the page has none', () => {
    vi.stubGlobal('localStorage', undefined);
    const logger = spyLogger();
    const storage = openLocalStorage(logger);
    expect(logger.error).toHaveBeenCalled();
    expect(readKey(storage, 'cheque_desktop_records', logger)).toBeNull();
    expect(writeKey(storage, 'cheque_desktop_records', '[]', logger)).toBe(false);
  });
});
