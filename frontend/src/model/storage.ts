// The one place that touches the web view's local storage. Everything else
// takes a KeyValueStorage, so the rules run against an in-memory one in tests.

/** The part of the Web Storage interface the store uses; either call may throw. */
export interface KeyValueStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** Where failures are reported; the page passes `console`. */
export interface Logger {
  error(message: string, ...details: unknown[]): void;
}

class UnavailableStorage implements KeyValueStorage {
  constructor(private readonly reason: unknown) {}
  getItem(): string | null {
    return null;
  }
  setItem(): void {
    throw this.reason instanceof Error ? this.reason : new Error('local storage is unavailable');
  }
}

/**
 * The page's local storage. Reaching it can itself throw (storage disabled,
 * an opaque origin); the page then runs on defaults and every write reports
 * its failure instead of the page failing to start.
 */
export function openLocalStorage(logger: Logger = console): KeyValueStorage {
  try {
    const storage = globalThis.localStorage;
    if (!storage) throw new Error('local storage is unavailable');
    return storage;
  } catch (error) {
    logger.error('Local storage cannot be used', error);
    return new UnavailableStorage(error);
  }
}

/** A plain in-memory storage: for tests, and for callers that want to stage writes. */
export function memoryStorage(initial: Record<string, string> = {}): KeyValueStorage & { dump(): Record<string, string> } {
  const items = new Map(Object.entries(initial));
  return {
    getItem: (key) => (items.has(key) ? (items.get(key) as string) : null),
    setItem: (key, value) => {
      items.set(key, String(value));
    },
    dump: () => Object.fromEntries(items),
  };
}

/** Reads one key; a read that throws counts as a missing key. */
export function readKey(storage: KeyValueStorage, key: string, logger: Logger): string | null {
  try {
    return storage.getItem(key);
  } catch (error) {
    logger.error(`Could not read ${key} from local storage`, error);
    return null;
  }
}

/** Writes one key; false when the write failed (logged with the error object). */
export function writeKey(storage: KeyValueStorage, key: string, value: string, logger: Logger): boolean {
  try {
    storage.setItem(key, value);
    return true;
  } catch (error) {
    logger.error(`Could not write ${key} to local storage`, error);
    return false;
  }
}
