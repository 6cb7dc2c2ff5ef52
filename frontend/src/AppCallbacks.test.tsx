// What App does with the callbacks it hands its dialogs, where the real
// dialog never makes that call: a delete request with one template left (the
// settings hide their delete buttons then) and a print report carrying the
// cheque that was composed, which may differ from the form by then.
import { fireEvent, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { ChequeData, ChequeRecord, ChequeTemplate } from './model';
import { fillForm, renderApp, storedJson, storedTemplates } from './app/testing/page';

vi.mock('./settings/TemplateSettingsDialog', () => ({
  TemplateSettingsDialog: (props: { isOpen: boolean; activeTemplate: ChequeTemplate; onDeleteTemplate: (id: string) => void }) =>
    props.isOpen ? (
      <button type="button" onClick={() => props.onDeleteTemplate(props.activeTemplate.id)}>
        request delete
      </button>
    ) : null,
}));

vi.mock('./print/PrintDialog', () => ({
  PrintDialog: (props: { isOpen: boolean; data: ChequeData; onPrinted: (printed: ChequeData) => void }) =>
    props.isOpen ? (
      <button type="button" onClick={() => props.onPrinted({ ...props.data, payee: 'Lanka Hospitals', amount: 99 })}>
        report printed
      </button>
    ) : null,
}));

describe('App callbacks', () => {
  it('refuses to delete the only template with the "Cannot Delete" alert, which OK clears', () => {
    renderApp();
    fireEvent.click(screen.getByRole('button', { name: 'Cheque Book Templates & Custom Sizes' }));
    fireEvent.click(screen.getByRole('button', { name: 'request delete' }));
    const alert = screen.getByRole('alertdialog', { name: 'Cannot Delete' });
    expect(alert).toHaveTextContent('Cannot delete the only remaining template. Please create another template first.');
    expect(screen.queryByRole('alertdialog', { name: 'Delete Template' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'OK' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(storedTemplates()).toHaveLength(1);
    // The settings stay open underneath.
    expect(screen.getByRole('button', { name: 'request delete' })).toBeInTheDocument();
  });

  it('records the cheque the print dialog reports, not the form as it stands', () => {
    renderApp();
    fillForm('Ceylon Electricity Board', '1500');
    fireEvent.click(screen.getAllByRole('button', { name: 'Print Cheque' })[0]);
    fireEvent.click(screen.getByRole('button', { name: 'report printed' }));
    const [printed] = storedJson<ChequeRecord[]>('records');
    expect(printed).toMatchObject({ payee: 'Lanka Hospitals', amount: 99, status: 'printed' });
    expect(printed.printedAt).toBe(printed.createdAt);
    expect(storedJson<string[]>('payees')[0]).toBe('Lanka Hospitals');
    expect((screen.getByPlaceholderText('Enter Payee Name...') as HTMLInputElement).value).toBe('Ceylon Electricity Board');
    expect(screen.getByText('Cheque recorded as Printed in Register')).toBeInTheDocument();
  });
});
