import { expect, it } from 'vitest';
import { LayerStack } from './layers';

it('keeps layers in opening order, a panel below the topmost dialog, and tells when the top closes', () => {
  type L = { name: string; modal: boolean };
  const stack = new LayerStack<L>();
  const about: L = { name: 'about', modal: true };
  const picker: L = { name: 'picker', modal: false };
  const editor: L = { name: 'editor', modal: true };
  const late_panel: L = { name: 'late panel', modal: false };
  stack.push(picker);
  stack.push(editor);
  stack.push_below(late_panel, (l) => l.modal);
  expect(stack.top()).toBe(editor);
  expect(stack.remove(late_panel)).toBe(false);
  stack.push(about);
  expect(stack.top_where((l) => !l.modal)).toBe(picker);
  expect(stack.remove(editor)).toBe(false);
  expect(stack.remove(about)).toBe(true);
  expect(stack.top()).toBe(picker);
  expect(stack.remove(about)).toBe(false);
  expect(stack.size).toBe(1);

  const alone = new LayerStack<L>();
  alone.push_below(late_panel, (l) => l.modal);
  expect(alone.top()).toBe(late_panel);
});
