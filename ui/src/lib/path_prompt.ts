// In the browser host there is no native file chooser, so the page asks for a path itself.

import type { DialogOptions } from './bridge';
import { open_layer } from './layers';

/**
 * The host takes a relative path against its own working folder, which the user cannot see from
 * the page, so the prompt asks for a full one.
 */
export const RELATIVE_PATH = 'This is a relative path: type the full path, starting with /';

/** Why the prompt does not take `path` (already trimmed, not empty), or null when it does. */
export const path_refusal = (path: string): string | null => (path.startsWith('/') ? null : RELATIVE_PATH);

function describe(options: DialogOptions): string {
  if (options.title) return options.title;
  if (options.directory) return 'Folder path';
  const exts = (options.filters ?? []).flatMap((f) => f.extensions.map((e) => `.${e}`));
  return exts.length ? `File path (${exts.join(', ')})` : 'File path';
}

export function ask_path(options: DialogOptions, doc: Document = document): Promise<string | null> {
  return new Promise((resolve) => {
    const backdrop = doc.createElement('div');
    backdrop.className = 'modal-backdrop path-prompt';
    const box = doc.createElement('form');
    box.className = 'modal-box path-prompt-box';
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-label', describe(options));
    const label = doc.createElement('label');
    label.textContent = describe(options);
    const input = doc.createElement('input');
    input.type = 'text';
    input.value = options.defaultPath ?? '';
    input.spellcheck = false;
    label.append(input);
    // The line keeps its room while empty, so a refusal moves none of the controls.
    const refusal = doc.createElement('div');
    refusal.className = 'path-prompt-error';
    refusal.setAttribute('role', 'alert');
    const row = doc.createElement('div');
    row.className = 'modal-foot';
    const cancel = doc.createElement('button');
    cancel.type = 'button';
    cancel.textContent = 'Cancel';
    const ok = doc.createElement('button');
    ok.type = 'submit';
    ok.className = 'primary';
    ok.textContent = 'Open';
    row.append(cancel, ok);
    box.append(label, refusal, row);
    backdrop.append(box);

    let release = () => {};
    const finish = (value: string | null) => {
      backdrop.remove();
      release();
      resolve(value);
    };
    box.addEventListener('submit', (e) => {
      e.preventDefault();
      const path = input.value.trim();
      if (path === '') return finish(null);
      const refused = path_refusal(path);
      if (refused === null) return finish(path);
      refusal.textContent = refused;
      input.focus();
    });
    cancel.addEventListener('click', () => finish(null));
    backdrop.addEventListener('click', (e) => {
      if (e.target === backdrop) finish(null);
    });
    doc.body.append(backdrop);
    release = open_layer(box, { close: () => finish(null), modal: true, initial: input });
  });
}
