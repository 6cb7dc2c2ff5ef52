/**
 * ChequePreview: the cheque drawn on its leaf, to scale at any width. It only draws: no state but
 * the picture's retry mark, no input, nothing clickable or selectable.
 *
 * Props (all read-only; null counts as not given):
 * - `data`: the `ChequeData` shown (date, payee, amount, amountInWords, chequeType).
 * - `template`: the `ChequeTemplate` (size, picture, bank name, field positions and fonts).
 * - `skipPreprintedYear` (true): leave the first two year boxes to the leaf's printed "20".
 * - `dateStartX`, `dateStartY`, `dateBoxWidth` (mm): first date box and pitch; else the template's.
 * - `amountX`, `amountY` (mm): the figures; else the template's amount field.
 * - `crossingX`, `crossingY` (mm): top-left of the crossing mark; else the template's crossing field.
 * - `fontSizeScale` (1): factor on the date digits, payee, words and figures.
 * - `addStarProtection` (true): frame payee, words and figures in stars.
 * - `horizontalOffset`, `verticalOffset` (mm, 0): print shifts added to every placed x and y.
 * `mainScreenPreviewOptions` and `printDialogPreviewOptions` give the option set of each screen.
 *
 * The leaf is as wide as its container. Sizes in leaf-width units use container query units, so
 * text follows the leaf's drawn width rather than the window.
 */
import { useState, type CSSProperties } from 'react';
import type { ChequeData, ChequeTemplate } from '../model';
import { CrossingMark } from './CrossingMark';
import { CODE_LINE, previewLayout, type LeafBox, type LeafText, type PreviewOptions } from './layout';

export interface ChequePreviewProps extends PreviewOptions {
  data: ChequeData;
  template: ChequeTemplate;
}

const MONOSPACE = 'ui-monospace, SFMono-Regular, Menlo, Monaco, Consolas, "Liberation Mono", "Courier New", monospace';
const units = (n: number) => `${n}cqw`;
const pct = (n: number | undefined) => (n === undefined ? undefined : `${n}%`);

function placed(b: LeafBox): CSSProperties {
  return {
    position: 'absolute',
    boxSizing: 'border-box',
    left: pct(b.left),
    top: pct(b.top),
    right: pct(b.right),
    bottom: pct(b.bottom),
    width: pct(b.width),
    height: b.height !== undefined ? pct(b.height) : b.heightUnits !== undefined ? units(b.heightUnits) : undefined,
    maxWidth: pct(b.maxWidth),
  };
}

function textStyle(t: LeafText): CSSProperties {
  return {
    color: '#000',
    fontSize: units(t.fontUnits),
    lineHeight: t.lineHeight,
    fontFamily: t.fontFamily,
    fontWeight: t.fontWeight,
    textAlign: t.textAlign as CSSProperties['textAlign'],
  };
}

// A text the paper cannot take as shown: the print buttons refuse it, and the leaf marks it.
function paperMarks(t: LeafText) {
  return { 'data-fits': String(t.fits), 'data-printable': String(t.printable), 'data-size-pt': String(t.sizePt) };
}

function refusedStyle(t: LeafText): CSSProperties {
  return t.fits && t.printable ? {} : { outline: '1px dashed #e11d48', outlineOffset: 1 };
}

const label = (size: number, extra: CSSProperties = {}): CSSProperties => ({
  display: 'flex',
  alignItems: 'center',
  fontSize: units(size),
  fontWeight: 700,
  color: '#62748e',
  ...extra,
});

type PictureFailure = { path: string; stage: 'retrying' | 'hidden' };

export function ChequePreview({ data, template, ...options }: ChequePreviewProps) {
  const layout = previewLayout(data, template, options);
  const [failure, setFailure] = useState<PictureFailure | null>(null);

  const picture = layout.picture;
  // The retry mark belongs to one picture path; another path starts afresh.
  const stage = picture && failure?.path === picture.src ? failure.stage : null;
  const pictureSrc = picture && stage === 'retrying' ? picture.src.slice(1) : picture?.src;
  const onPictureError = () => {
    if (!picture) return;
    const retry = stage === null && picture.src.startsWith('/');
    setFailure({ path: picture.src, stage: retry ? 'retrying' : 'hidden' });
  };

  const leaf = layout.leaf;
  return (
    <div
      data-testid="cheque-preview"
      style={{ width: '100%', display: 'flex', justifyContent: 'center', pointerEvents: 'none', userSelect: 'none' }}
    >
      <div
        data-testid="preview-leaf"
        style={{
          position: 'relative',
          width: '100%',
          aspectRatio: layout.aspectRatio,
          containerType: 'inline-size',
          overflow: 'hidden',
          borderRadius: 4,
          backgroundColor: '#ffffff',
          backgroundImage: leaf
            ? 'linear-gradient(to right, rgba(230, 240, 255, 0.35) 0%, rgba(255, 255, 255, 0.95) 15%, ' +
              'rgba(255, 255, 255, 0.95) 85%, rgba(230, 240, 255, 0.35) 100%), ' +
              'radial-gradient(circle at center, rgba(220, 235, 252, 0.25) 0%, transparent 60%)'
            : undefined,
          boxShadow: '0 25px 50px -12px rgba(0, 0, 0, 0.25)',
        }}
      >
        {picture && stage !== 'hidden' && (
          <img
            data-testid="leaf-picture"
            src={pictureSrc}
            alt={picture.alt}
            draggable={false}
            onError={onPictureError}
            style={{ position: 'absolute', inset: 0, width: '100%', height: '100%', objectFit: 'fill' }}
          />
        )}

        {leaf && (
          <>
            <div
              data-testid="inner-frame"
              style={{ position: 'absolute', inset: 8, border: '1px solid rgba(202, 213, 226, 0.8)', borderRadius: 2 }}
            />
            <div data-testid="pay-label" style={{ ...placed(leaf.payLabel), ...label(1.15) }}>Pay</div>
            <div data-testid="payee-line" style={{ ...placed(leaf.payeeLine), borderBottom: '1px solid #cad5e2' }}>
              <span
                style={{
                  position: 'absolute', right: 0, bottom: 2, fontSize: units(0.85), fontWeight: 600,
                  color: '#90a1b9', textTransform: 'uppercase', lineHeight: 1,
                }}
              >
                Or Bearer
              </span>
            </div>
            <div data-testid="rupees-label" style={{ ...placed(leaf.rupeesLabel), ...label(1.1) }}>Rupees</div>
            <div data-testid="words-lines" style={placed(leaf.wordsLines)}>
              <div style={{ height: units(2.4), borderBottom: '1px solid #cad5e2' }} />
              <div style={{ height: units(2.0), marginTop: 10, borderBottom: '1px solid #cad5e2' }} />
            </div>
            <div data-testid="bank-header" style={placed(leaf.bankHeader)}>
              <div
                style={{
                  fontSize: units(1.8), fontWeight: 700, color: '#1d293d', letterSpacing: '0.025em', lineHeight: 1.25,
                  whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis',
                }}
              >
                {leaf.bankTitle}
              </div>
              <div
                style={{
                  marginTop: 2, fontSize: units(0.8), fontWeight: 500, color: '#62748e', letterSpacing: '0.1em',
                  textTransform: 'uppercase', whiteSpace: 'nowrap',
                }}
              >
                LankaPay CTS Standard • Sri Lanka
              </div>
            </div>
          </>
        )}

        {layout.dateBoxes.map((b, i) => (
          <div
            key={i}
            data-testid="date-box"
            style={{
              ...placed(b.box),
              display: 'flex',
              flexDirection: 'column',
              alignItems: 'center',
              justifyContent: 'center',
              fontFamily: MONOSPACE,
              ...(leaf ? { border: '1px solid #90a1b9', background: '#fff', boxShadow: '0 1px 1px rgba(0, 0, 0, 0.05)' } : {}),
            }}
          >
            {leaf && (
              <span style={{ fontSize: units(0.6), fontWeight: 700, color: '#90a1b9', lineHeight: 1, marginTop: 2 }}>
                {b.letter}
              </span>
            )}
            {b.glyph && (
              <span
                data-testid="date-glyph"
                data-tone={b.glyph.tone}
                style={{
                  fontSize: units(b.fontUnits),
                  lineHeight: 1,
                  marginBottom: 2,
                  color: b.glyph.tone === 'ink' ? '#000' : '#90a1b9',
                  fontWeight: b.glyph.tone === 'ink' ? 700 : 400,
                }}
              >
                {b.glyph.text}
              </span>
            )}
          </div>
        ))}

        {leaf && (
          <>
            <div
              data-testid="rs-label"
              style={{ ...placed(leaf.rsLabel), ...label(1.3, { justifyContent: 'flex-end', fontFamily: MONOSPACE }) }}
            >
              Rs.
            </div>
            <div
              data-testid="amount-box"
              style={{
                ...placed(leaf.amountBox), border: '1px solid #90a1b9', background: 'rgba(255, 255, 255, 0.7)',
                borderRadius: 2, boxShadow: '0 1px 2px rgba(0, 0, 0, 0.05)',
              }}
            />
            <div data-testid="signatory" style={{ ...placed(leaf.signatory), borderTop: '1px solid #90a1b9' }}>
              <div
                style={{
                  paddingTop: 4, textAlign: 'center', fontSize: units(1), fontWeight: 600, color: '#62748e',
                  letterSpacing: '0.05em', textTransform: 'uppercase', whiteSpace: 'nowrap',
                }}
              >
                Authorized Signatory
              </div>
            </div>
            <div
              data-testid="code-line"
              style={{
                ...placed(leaf.codeLine), textAlign: 'center', fontFamily: MONOSPACE, fontSize: units(1.4),
                color: '#45556c', letterSpacing: '0.05em', whiteSpace: 'nowrap', overflow: 'hidden',
              }}
            >
              {CODE_LINE}
            </div>
          </>
        )}

        {layout.crossing && (
          <CrossingMark
            type={layout.crossing.type}
            left={pct(layout.crossing.box.left)!}
            top={pct(layout.crossing.box.top)!}
            width={pct(layout.crossing.box.width)!}
            height={pct(layout.crossing.box.height)!}
          />
        )}
        {layout.payee && (
          <div
            data-testid="payee-text"
            {...paperMarks(layout.payee)}
            style={{
              ...placed(layout.payee.box), ...textStyle(layout.payee), display: 'flex', alignItems: 'flex-end',
              paddingBottom: 2, whiteSpace: 'pre', ...refusedStyle(layout.payee),
            }}
          >
            {layout.payee.text}
          </div>
        )}
        {layout.words && (
          <div
            data-testid="words-text"
            {...paperMarks(layout.words)}
            style={{ ...placed(layout.words.box), ...textStyle(layout.words), ...refusedStyle(layout.words) }}
          >
            {/* The paper's own line breaks, so the screen shows the lines the page prints. */}
            {layout.words.lines.map((line, n) => (
              <div key={n} data-testid="words-line" style={{ whiteSpace: 'pre', minHeight: units(layout.words!.linePitchUnits ?? layout.words!.fontUnits * (layout.words!.lineHeight ?? 1)) }}>
                {line}
              </div>
            ))}
          </div>
        )}
        {layout.figures && (
          <div
            data-testid="figures-text"
            {...paperMarks(layout.figures)}
            style={{
              ...placed(layout.figures.box), ...textStyle(layout.figures), display: 'flex', alignItems: 'center',
              whiteSpace: 'nowrap', ...refusedStyle(layout.figures),
            }}
          >
            {layout.figures.text}
          </div>
        )}

        {/* The leaf's edge, drawn over everything so that it takes no room from the percentages. */}
        <div
          style={{ position: 'absolute', inset: 0, border: '1px solid #cad5e2', borderRadius: 4, pointerEvents: 'none' }}
        />
      </div>
    </div>
  );
}
