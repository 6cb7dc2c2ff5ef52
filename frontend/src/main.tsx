import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import App from './App';
import { clearOldServiceWorkersAndCaches, nextIdle, whenIdleAfterFirstDrawing } from './app/startup';
import { preparePdfLayer } from './pdf';
import './index.css';

// Not awaited: the workspace draws at once, and a failed clean-up is ignored.
clearOldServiceWorkersAndCaches();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

// The first cheque printed then costs no more than any later one; each sample waits for idle time.
whenIdleAfterFirstDrawing(() => preparePdfLayer(() => nextIdle()));
