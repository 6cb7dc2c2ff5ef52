// The user-facing texts of the store's operations and the refusals to print, used exactly as written.
const characters = (n: number) => (n === 1 ? '1 character' : `${n} characters`);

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
  wordsTooLong: (n: number, lines: number) =>
    `Cannot print: the amount in words is ${characters(n)} too long for the leaf's ${lines} lines.`,
  figuresTooWide: (widthMm: number, roomMm: number) =>
    `Cannot print: the amount in figures is ${widthMm} mm wide; its box holds ${roomMm} mm.`,
  saveFailed: 'Could not save: local storage is full or unavailable.',
  storedValueKept: (what: string, where: string) => `The stored ${what} could not be read; a copy was kept in ${where}.`,
  storedValueNotKept: (what: string) =>
    `The stored ${what} could not be read, and no copy could be written (local storage is full or unavailable): it is replaced at its next change.`,
});
