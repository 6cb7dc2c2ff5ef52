// The user-facing texts of the store's operations and the refusals to print, used exactly as written.
const characters = (n: number) => (n === 1 ? '1 character' : `${n} characters`);

// Why a change was not stored, when the data folder's disk is to blame.
const WHY = {
  diskFull: (folder: string) => `the disk that holds the data folder ${folder} is full.`,
  startedFull: (folder: string) =>
    `the disk that holds the data folder ${folder} was too full as Vantrel started to store the register again. The cheques shown are the stored ones; nothing more is stored until Vantrel is started again with space free there.`,
};

export const MESSAGES = Object.freeze({
  saveIncomplete: 'Please enter payee and amount to save cheque',
  chequeSaved: (payee: string) => `Cheque for "${payee}" saved to Register!`,
  chequeUpdated: (payee: string) => `Cheque for "${payee}" updated in Register!`,
  chequePrinted: 'Cheque recorded as Printed in Register',
  formCleared: 'Form cleared for new cheque',
  recordLoaded: (payee: string) => `Loaded cheque for "${payee}" into editor`,
  recordDeleted: 'Cheque removed from register',
  statusUpdated: (status: string) => `Status updated to ${status}`,
  dateSet: (date: string) => `Cheque date set to ${date}`,
  templateCreated: (name: string) => `Created template "${name}"`,
  cannotDeleteOnlyTemplate: 'Cannot delete the only remaining template. Please create another template first.',
  wordsOutOfRange: (scale: string, largest: string) =>
    `Cannot print: the amount is too large to write in words on the ${scale} scale (at most Rs. ${largest}).`,
  noWords: 'Cannot print: the amount in words is empty.',
  unprintable: (field: string, characters: string) =>
    `Cannot print: the ${field} has characters the cheque's print fonts cannot show: ${characters}.`,
  payeeTooLong: (n: number) => `Cannot print: the payee is ${characters(n)} too long for its line before "or Bearer".`,
  wordsTooLong: (sizePt: number, needed: number, lines: number) =>
    needed > lines
      ? `Cannot print: the amount in words needs ${needed} lines even at ${sizePt} pt, and the leaf has ${lines}. Shorten them by hand in the words box.`
      : `Cannot print: the amount in words runs past the end of the leaf's lines even at ${sizePt} pt. Shorten them by hand in the words box.`,
  figuresTooWide: (widthMm: number, roomMm: number) =>
    `Cannot print: the amount in figures is ${widthMm} mm wide; its box holds ${roomMm} mm.`,
  textTooSmall: (field: string, sizePt: number, smallestPt: number) =>
    `Cannot print: the ${field} would print at ${sizePt} pt, too small to read (at least ${smallestPt} pt). Set its Font (pt) in the template settings' Field Positions.`,
  offPageByShift: (field: string, shifts: string) =>
    `Cannot print: the ${field} would print off the A4 page. Bring the ${shifts} nearer 0 in the template settings' Printer Calibration.`,
  offPage: (field: string) =>
    `Cannot print: the ${field} would print off the A4 page where the template places it. Move it in the template settings.`,
  saveFailed: 'Could not save: local storage is full or unavailable.',
  diskFull: (folder: string) => `Could not save: ${WHY.diskFull(folder)} Free some space there, then make the change again.`,
  startedOnFullDisk: (folder: string) => `Could not save: ${WHY.startedFull(folder)}`,
  printRecordNotStored: (kind: keyof typeof WHY, folder: string) =>
    `The cheque was printed, but its record could not be stored: ${WHY[kind](folder)}`,
  notStoredYet: (reason: string) =>
    `Not stored yet: ${reason} The change is kept in this window and written again with the next change.`,
  printRecordNotStoredYet: (reason: string) => `The cheque was printed, but its record is not stored yet: ${reason}`,
  printRecordKept: (kind: keyof typeof WHY, folder: string) =>
    `The cheque was printed, but its record could not be stored: ${WHY[kind](folder)} Vantrel keeps the print itself and records it in the register at its next start.`,
  keptPrintRecorded: (payee: string, at: string) =>
    `The cheque for "${payee}" printed at ${at} was not in the register: it is recorded now as Printed.`,
  keptPrintUnanswered: (payee: string, printer: string, at: string) =>
    `The cheque for "${payee}" was sent to ${printer} at ${at}, but no answer came before Vantrel closed: check at the printer whether it printed before printing it again.`,
  storedValueKept: (what: string, where: string) => `The stored ${what} could not be read; a copy was kept in ${where}.`,
  storedValueNotKept: (what: string) =>
    `The stored ${what} could not be read, and no copy could be written (local storage is full or unavailable): it is replaced at its next change.`,
});
