import { useState } from 'react';

/**
 * A leaf picture shown whole in a box of fixed height. A page served from a
 * sub-folder cannot reach "/bank-templates/...", so a failed root path is
 * tried once more relative to the page; a second failure hides the picture.
 */
export function LeafPicture({ src, alt, heightPx }: { src: string; alt: string; heightPx: number }) {
  const [failure, setFailure] = useState<{ src: string; stage: 'retrying' | 'hidden' } | null>(null);
  const current = failure?.src === src ? failure : null;
  if (current?.stage === 'hidden') return null;
  const shown = current?.stage === 'retrying' ? src.slice(1) : src;
  return (
    <img
      src={shown}
      alt={alt}
      style={{ height: heightPx }}
      className="w-full object-contain rounded border border-[#383844] bg-[#1e1e24]"
      onError={() =>
        setFailure(current === null && src.startsWith('/') ? { src, stage: 'retrying' } : { src, stage: 'hidden' })
      }
    />
  );
}
