// At most one card shows at a time, of an item or of a spell. A slot's card opens on hover and on
// focus, and the focus stays on a slot after a pick: the well that opened its card last owns the
// one card.

let owner = $state.raw<object | null>(null);

export function open_card(well: object): void {
  owner = well;
}

export function close_card(well: object): void {
  if (owner === well) owner = null;
}

export const card_open = (well: object): boolean => owner === well;
