// The augment catalog is the same for the whole page life: the first use asks for it and every
// later use gets that one outcome, a failure included, until the page reloads.

import * as api from './api';
import type { AugmentSource } from './types';

export function augments_once(fetch_catalog: () => Promise<AugmentSource[]>): () => Promise<AugmentSource[]> {
  let request: Promise<AugmentSource[]> | null = null;
  return () => (request ??= fetch_catalog());
}

export const cached_augments = augments_once(() => api.list_augments());
