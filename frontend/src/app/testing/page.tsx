// Shared steps for the workspace's tests: a fresh page with chosen stored values.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { StrictMode } from 'react';
import App from '../../App';
import { STORAGE_KEYS } from '../../model';
import type { ChequeTemplate } from '../../model';

export type Stored = Partial<Record<keyof typeof STORAGE_KEYS, unknown>>;

/** Fills local storage as an earlier session left it and draws the page as main.tsx does. */
export function renderApp(stored: Stored = {}) {
  cleanup();
  localStorage.clear();
  for (const [part, value] of Object.entries(stored)) {
    const key = STORAGE_KEYS[part as keyof typeof STORAGE_KEYS];
    localStorage.setItem(key, typeof value === 'string' ? value : JSON.stringify(value));
  }
  return render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}

export function storedJson<T = unknown>(part: keyof typeof STORAGE_KEYS): T {
  return JSON.parse(localStorage.getItem(STORAGE_KEYS[part]) ?? 'null') as T;
}

export const storedTemplates = () => storedJson<ChequeTemplate[]>('templates');

export const settingsDialog = () => screen.getByRole('dialog', { name: 'Cheque Dimensions & Alignment' });
export const querySettings = () => screen.queryByRole('dialog', { name: 'Cheque Dimensions & Alignment' });

export function openSettings() {
  fireEvent.click(screen.getByRole('button', { name: 'Cheque Book Templates & Custom Sizes' }));
  return settingsDialog();
}

export const inSettings = () => within(settingsDialog());

export function clickIn(scope: HTMLElement, name: string | RegExp) {
  fireEvent.click(within(scope).getByRole('button', { name }));
}

export function fillForm(payee: string, amount: string) {
  fireEvent.change(screen.getByPlaceholderText('Enter Payee Name...'), { target: { value: payee } });
  fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: amount } });
}

const DIALOGS = ['Cheque Dimensions & Alignment', 'Print Cheque Preview', 'Cheque Register & Saved Cheques', 'Cheque Calendar'];

/** The names of the four dialogs that are shown now. */
export const openDialogs = () => DIALOGS.filter((name) => screen.queryByRole('dialog', { name }));

/** The texts a composed PDF shows (a print call's `bytes`): pdf-lib writes each as a hex string before its Tj. */
export function pdfText(args: Record<string, unknown>): string {
  const file = String.fromCharCode(...(args.bytes as number[]));
  return [...file.matchAll(/<([0-9A-Fa-f]+)>\s*Tj/g)].map(([, hex]) => hex.replace(/../g, (b) => String.fromCharCode(parseInt(b, 16)))).join('\n');
}

export { record } from '../../model/testing/fixtures';
