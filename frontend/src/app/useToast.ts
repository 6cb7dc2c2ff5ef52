import { useCallback, useEffect, useRef, useState } from 'react';

export const TOAST_MS = 3200;

/**
 * One message at a time. A new message replaces the shown one and restarts
 * the timer, so an earlier timer never clears a later message.
 */
export function useToast(): [string | null, (message: string) => void] {
  const [message, setMessage] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const show = useCallback((next: string) => {
    clearTimeout(timer.current);
    setMessage(next);
    timer.current = setTimeout(() => setMessage(null), TOAST_MS);
  }, []);
  useEffect(() => () => clearTimeout(timer.current), []);
  return [message, show];
}
