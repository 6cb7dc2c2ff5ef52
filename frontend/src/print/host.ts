// The page's only door to native code: the desktop host's bridge. The host
// injects both names before any page script runs; a plain browser has neither.

/** Set to true on the page's global object by the desktop host. */
export const HOST_FLAG = '__VANTREL_HOST__';
/** The host's bridge object, with `invoke(name, args, options)`. */
export const HOST_BRIDGE = '__VANTREL__';

interface HostBridge {
  invoke(name: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown>;
  listen?(name: string, listener: (detail: unknown) => void): () => void;
}

type HostGlobal = Record<string, unknown>;

export function hasHostFlag(): boolean {
  return Boolean((globalThis as unknown as HostGlobal)[HOST_FLAG]);
}

/** Asked afresh at every use. A false flag is final; only a flag that cannot be read falls back to the bridge. */
export function isDesktopHost(): boolean {
  try {
    return hasHostFlag();
  } catch {
    return typeof window !== 'undefined' && Boolean((window as unknown as HostGlobal)[HOST_BRIDGE]);
  }
}

/**
 * Calls a native command and hands back the bridge's promise unchanged: it
 * resolves with the answer and rejects with the command's error, a plain
 * string. Without a bridge it rejects with an Error.
 */
export function invokeNative<T = unknown>(name: string, args: Record<string, unknown> = {}, options?: unknown): Promise<T> {
  const bridge = (globalThis as unknown as HostGlobal)[HOST_BRIDGE] as HostBridge | undefined;
  if (!bridge || typeof bridge.invoke !== 'function') {
    return Promise.reject(new Error(`The desktop host bridge is not available for command ${name}.`));
  }
  return bridge.invoke(name, args, options) as Promise<T>;
}

/**
 * Listens for the host's events of one name: what the native side learns
 * after a command's answer (a print dialog closed). Events sent before the
 * first listener of their name are held for it. Answers the function that
 * stops listening; without a bridge nothing ever comes.
 */
export function onHostEvent<T = unknown>(name: string, listener: (detail: T) => void): () => void {
  const bridge = (globalThis as unknown as HostGlobal)[HOST_BRIDGE] as HostBridge | undefined;
  if (!bridge || typeof bridge.listen !== 'function') return () => {};
  return bridge.listen(name, listener as (detail: unknown) => void);
}
