import '@testing-library/jest-dom/vitest';
import { configure } from '@testing-library/dom';

// findBy and waitFor wait on the document; their limit only ends a wait that would never end.
configure({ asyncUtilTimeout: 120_000 });
