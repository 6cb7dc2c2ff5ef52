// Where the build puts the PDF writer's file, beside the page's script: under a name of its own,
// not a content hash, so the page can ask for it again under an address of its own.
export const WRITER_FILE = 'assets/writer.js';
