/**
 * App: the workspace. Holds every stored value and the cheque being edited,
 * changes them only through the store's operations, and draws the one screen:
 * header, due banner, editor beside preview, the four dialogs (always mounted,
 * hidden while closed, so each keeps its own view state), the toast, and the
 * two template overlays and the question before a record is deleted above everything.
 */
import { useMemo, useState } from 'react';
import * as store from './model';
import type { ChequeData, ChequeRecord, ChequeTemplate, DialogName, PrinterCalibration, RecordStatus } from './model';
import type { CreateRequest } from './settings/settingsRules';
import { AppHeader, PrintButton, sizeBadgeText } from './app/AppHeader';
import { DueBanner } from './app/DueBanner';
import { Toasts } from './app/Toast';
import { CannotDeleteAlert, DeleteTemplateConfirm } from './app/TemplateOverlays';
import { DeleteRecordConfirm } from './app/DeleteRecordConfirm';
import { useWorkspace } from './app/useWorkspace';
import { ChequeForm } from './editor/ChequeForm';
import { ChequePreview } from './preview/ChequePreview';
import { mainScreenPreviewOptions } from './preview/previewProps';
import { printedCheque } from './paper/printedTexts';
import { TemplateSettingsDialog } from './settings/TemplateSettingsDialog';
import { PrintDialog } from './print/PrintDialog';
import { settlePrint } from './print/journal';
import { ChequeRegister } from './register/ChequeRegister';
import { ChequeCalendar } from './calendar/ChequeCalendar';

function PreviewBar({ template, canPrint, refusal, onPrint }: { template: ChequeTemplate; canPrint: boolean; refusal?: string; onPrint: () => void }) {
  return (
    <div className="mx-auto flex w-full max-w-[672px] items-center justify-between gap-3 border-t border-[#383844] pt-3">
      <div className="flex min-w-0 items-center gap-2.5">
        <span className="h-2.5 w-2.5 shrink-0 rounded-full bg-blue-500" />
        <span className="truncate text-sm font-bold text-white">{template.name}</span>
        <span className="whitespace-nowrap rounded border border-[#383844] bg-[#26262e] px-2 py-0.5 font-mono text-[11px] font-bold text-blue-300">
          {sizeBadgeText(template)}
        </span>
      </div>
      <PrintButton canPrint={canPrint} refusal={refusal} onClick={onPrint} />
    </div>
  );
}

export default function App() {
  const { state, run, toastMessage, notice, dismissNotice, clock } = useWorkspace();
  const { templates, calibration, chequeData, records } = state;
  // The id of the record whose bin was pressed, until the user answers the question.
  const [deleteAsked, setDeleteAsked] = useState<string | null>(null);
  const recordToDelete = deleteAsked === null ? undefined : records.find((r) => r.id === deleteAsked);

  const activeTemplate = store.activeTemplate(templates, state.activeTemplateId);
  const dueCount = store.dueCount(records, store.todayDate());
  const totalSavedCount = records.length;
  // What the paper would get: a text it cannot take keeps both buttons from printing, and the
  // form says why beside the field.
  const printed = printedCheque(chequeData, activeTemplate, calibration);
  const printRefusal = printed.refusal;
  const canPrint = store.isComplete(chequeData) && printRefusal === undefined;

  // Stable callbacks: `run` never changes and every operation reads the latest state.
  const on = useMemo(
    () => ({
      selectTemplate: (id: string) => run((s) => store.selectTemplate(s, id)),
      createTemplate: (t: CreateRequest) =>
        run((s) => store.createTemplate(s, t.name, t.bankName, t.bgImage, clock)),
      requestDeleteTemplate: (id: string) => run((s) => store.requestDeleteTemplate(s, id)),
      confirmDeleteTemplate: () => run((s) => store.confirmDeleteTemplate(s)),
      cancelDeleteTemplate: () => run((s) => store.cancelDeleteTemplate(s)),
      dismissCannotDelete: () => run((s) => store.dismissCannotDelete(s)),
      updateTemplate: (t: ChequeTemplate) => run((s) => store.updateTemplate(s, t)),
      resetTemplate: () => run((s) => store.resetTemplate(s)),
      setCalibration: (c: PrinterCalibration) => run((s) => store.setCalibration(s, c)),
      setChequeData: (d: ChequeData) => run((s) => store.setChequeData(s, d)),
      setIsManualWords: (flag: boolean) => run((s) => store.setIsManualWords(s, flag)),
      deleteSavedPayee: (payee: string) => run((s) => store.deleteSavedPayee(s, payee)),
      saveCheque: () => run((s) => store.saveCheque(s, clock)),
      // The dialog hands back the cheque it composed; the form may differ by now.
      // A print the host keeps until its record is stored is let go once it is.
      recordPrinted: (printed?: ChequeData, printer?: string, printId?: string) =>
        run((s) => store.recordPrinted(s, printed, clock, printer), true, printId !== undefined ? () => settlePrint(printId) : undefined),
      resetForm: () => run((s) => store.resetForm(s, clock)),
      loadRecord: (r: ChequeRecord) => run((s) => store.loadRecord(s, r)),
      askDeleteRecord: (id: string) => setDeleteAsked(id),
      cancelDeleteRecord: () => setDeleteAsked(null),
      deleteRecord: (id: string) => {
        setDeleteAsked(null);
        run((s) => store.deleteRecord(s, id));
      },
      updateRecordStatus: (id: string, status: RecordStatus) => run((s) => store.updateRecordStatus(s, id, status)),
      directPrint: (r: ChequeRecord) => run((s) => store.directPrint(s, r)),
      createForDate: (date: string) => run((s) => store.createForDate(s, date)),
      open: (dialog: DialogName) => run((s) => store.openDialog(s, dialog)),
      close: (dialog: DialogName) => run((s) => store.closeDialog(s, dialog)),
      // The register and the calendar are memoised on their props: they get only stable callbacks.
      openRegister: () => run((s) => store.openDialog(s, 'register')),
      closeRegister: () => run((s) => store.closeDialog(s, 'register')),
      openCalendar: () => run((s) => store.openDialog(s, 'calendar')),
      closeCalendar: () => run((s) => store.closeDialog(s, 'calendar')),
      printFromCalendar: (r: ChequeRecord) => {
        run((s) => store.directPrint(s, r));
        run((s) => store.closeDialog(s, 'calendar'));
      },
    }),
    [run, clock],
  );
  const openPrint = () => on.open('print');

  return (
    <div
      data-workspace-covered={store.isWorkspaceCovered(state) || undefined}
      className="flex h-screen w-full flex-col overflow-hidden bg-[#1e1e24] text-white select-none"
    >
      <div data-workspace="" className="flex min-h-0 flex-1 flex-col">
        <AppHeader
          templates={templates}
          activeTemplate={activeTemplate}
          onSelectTemplate={on.selectTemplate}
          onOpenSettings={() => on.open('settings')}
          onPrintClick={openPrint}
          canPrint={canPrint}
          printRefusal={printRefusal}
          onOpenRecords={() => on.open('register')}
          onOpenCalendar={() => on.open('calendar')}
          dueCount={dueCount}
          totalSavedCount={totalSavedCount}
        />
        <DueBanner dueCount={dueCount} onOpenRegister={() => on.open('register')} />

        <main className="grid min-h-0 flex-1 grid-cols-12 overflow-hidden">
          <section aria-label="Cheque editor" className="col-span-12 h-full overflow-y-auto border-r border-[#383844] bg-[#24242c] p-4 lg:col-span-5">
            <ChequeForm
              data={chequeData}
              onChange={on.setChequeData}
              numberingScale={calibration.numberingScale}
              skipPreprintedYear={calibration.skipPreprintedYear ?? true}
              onToggleSkipYear={(skipPreprintedYear) => on.setCalibration({ ...calibration, skipPreprintedYear })}
              isManualWords={state.isManualWords}
              setIsManualWords={on.setIsManualWords}
              savedPayees={state.savedPayees}
              onDeleteSavedPayee={on.deleteSavedPayee}
              onSaveCheque={on.saveCheque}
              saveUpdates={store.saveUpdatesRecord(state)}
              onResetForm={on.resetForm}
              refusals={{
                payee: printed.payee.refusal,
                amountInWords: printed.amountInWords.refusal,
                amount: printed.amount.refusal,
              }}
            />
          </section>
          <section aria-label="Cheque preview" className="col-span-12 flex h-full flex-col overflow-y-auto bg-[#1a1a20] p-6 lg:col-span-7">
            <div className="flex flex-1 items-center justify-center">
              <div className="w-full max-w-[672px]">
                <ChequePreview data={chequeData} template={activeTemplate} {...mainScreenPreviewOptions(calibration, activeTemplate)} />
              </div>
            </div>
            <PreviewBar template={activeTemplate} canPrint={canPrint} refusal={printRefusal} onPrint={openPrint} />
          </section>
        </main>
      </div>

      <TemplateSettingsDialog
        isOpen={state.isSettingsOpen}
        onClose={() => on.close('settings')}
        activeTemplate={activeTemplate}
        templates={templates}
        calibration={calibration}
        onSelectTemplate={on.selectTemplate}
        onSaveTemplate={on.updateTemplate}
        onCreateTemplate={on.createTemplate}
        onDeleteTemplate={on.requestDeleteTemplate}
        onResetTemplate={on.resetTemplate}
        onChangeCalibration={on.setCalibration}
      />
      <PrintDialog
        isOpen={state.isPrintDialogOpen}
        onClose={() => on.close('print')}
        data={chequeData}
        template={activeTemplate}
        calibration={calibration}
        onChangeCalibration={on.setCalibration}
        onPrinted={on.recordPrinted}
        printedRecord={store.printedAlready(records, chequeData)}
      />
      <ChequeRegister
        isOpen={state.isRegisterOpen}
        onClose={on.closeRegister}
        records={records}
        onSelectRecord={on.loadRecord}
        onDeleteRecord={on.askDeleteRecord}
        onUpdateRecordStatus={on.updateRecordStatus}
        onDirectPrint={on.directPrint}
        onOpenCalendar={on.openCalendar}
      />
      <ChequeCalendar
        isOpen={state.isCalendarOpen}
        onClose={on.closeCalendar}
        records={records}
        onSelectRecord={on.loadRecord}
        onDeleteRecord={on.askDeleteRecord}
        onUpdateRecordStatus={on.updateRecordStatus}
        onDirectPrint={on.printFromCalendar}
        onCreateForDate={on.createForDate}
        onOpenRegister={on.openRegister}
      />

      <Toasts message={toastMessage} notice={notice} onDismissNotice={dismissNotice} />
      {state.templatePendingDelete && (
        <DeleteTemplateConfirm
          template={state.templatePendingDelete}
          onCancel={on.cancelDeleteTemplate}
          onConfirm={on.confirmDeleteTemplate}
        />
      )}
      {recordToDelete && (
        <DeleteRecordConfirm
          record={recordToDelete}
          onCancel={on.cancelDeleteRecord}
          onConfirm={() => on.deleteRecord(recordToDelete.id)}
        />
      )}
      {state.cannotDeleteMessage && <CannotDeleteAlert message={state.cannotDeleteMessage} onOk={on.dismissCannotDelete} />}
    </div>
  );
}
