// The shell's behaviour: start-up calls, the automatic re-resolution and item list, the Mnemonic
// Retention migration, the menu and the build actions behind it. The components only show this
// state and forward clicks.

import { untrack } from 'svelte';
import * as api from './api';
import { AutoResolver, ClassItems } from './auto_resolve';
import { error_text } from './bridge';
import { canonical_classes, loaded_flash, toggle_class } from './classes';
import { default_build, FALLBACK_LEVEL_CAP } from './domain';
import { FlashTimer } from './flash';
import { fit_imported_build, imported_flash } from './imported_build';
import { handle_menu, type MenuActions, type TabLabel } from './menu';
import { page_menu, type PageSubmenu } from './menu_bar';
import { migrate_mnemonic } from './mnemonic';
import { AppStore } from './store.svelte';
import type { BuildInput, BuildSummary, StaticData } from './types';

export const ERROR_SUFFIX_BEFORE = ' — is ';
export const ERROR_SUFFIX_PATH = 'db/vaz.db';
export const ERROR_SUFFIX_AFTER = ' present and synced?';

export const empty_wiki_message = (path: string) =>
  `wiki database is missing or empty (looked at ${path}) — run the sync, then restart`;

export const new_seed = () => Date.now() % 100000;

export interface ShellEnv {
  reload: () => void;
  /** Whether a dialog covers the page; while one does, menu ids do nothing. */
  dialog_open?: () => boolean;
  /** What the page says because the window loaded it again after the page's process ended. */
  page_stopped?: string | null;
  /** Marks whether a build is being edited, for the page loaded again after its process ended. */
  note_editing?: (editing: boolean) => void;
}

export class Shell implements MenuActions {
  readonly s = new AppStore();
  activeTab = $state<TabLabel>('Overview');
  flashText = $state<string | null>(null);
  /** Counts the flashes shown, so the same text shown again shows even after it was closed. */
  flashReport = $state(0);
  /**
   * The build is still the default the shell put in place, untouched, and may be replaced when
   * `get_static` answers. Any change to it ends this, whoever made it (see `watch`).
   */
  fresh = $state(true);
  aboutOpen = $state(false);
  settingsOpen = $state(false);
  seed = $state<number | null>(new_seed());
  savedBuilds = $state.raw<BuildSummary[]>([]);
  selectedBuildId = $state<number | null>(null);
  /** The menu bar the page draws, where the host has no native one; null in the window. */
  pageMenu = $state.raw<PageSubmenu[] | null>(null);

  readonly #flash = new FlashTimer((t, showing) => {
    this.flashText = t;
    this.flashReport = showing;
  });
  readonly #resolver: AutoResolver;
  readonly #items: ClassItems;
  /** The empty-database message describes a lasting condition, so a good resolve keeps it. */
  #empty_wiki: string | null = null;
  /** Why the stored game rules are not in force, as the static data last said; lasting too. */
  #rules_warning: string | null = null;
  /** The stored rules as they were when the window went out of use, while it is (see `window_left`). */
  #rules_when_left: Promise<string | null> | null = null;
  /**
   * Why the static data could not be had (the database busy at start, say): said until it comes,
   * and asked again after each good resolve, since the class, race and era rows wait for it.
   */
  #static_failure: string | null = null;
  #static_in_flight = false;
  /** The default build as the shell last put it in place, as JSON; a build that differs is the user's. */
  #seeded: string;

  constructor(private readonly env: ShellEnv) {
    const s = this.s;
    this.#seeded = JSON.stringify($state.snapshot(s.build));
    this.#resolver = new AutoResolver((b) => api.resolve_build(b), {
      set_result: (r) => {
        s.result = r;
        if (this.#static_failure !== null) this.#ask_static();
      },
      set_error: (t) => (t === null ? this.#keep_lasting_error() : s.fail(t)),
      set_resolving: (on) => (s.resolving = on),
    });
    this.#items = new ClassItems(
      (c, receipt) => api.query_items(c, receipt),
      { set_items: (items) => (s.items = items), set_error: s.fail },
      () => this.#resolver.shown(),
    );
  }

  get levelCap(): number {
    return this.s.staticData?.default_level_cap ?? FALLBACK_LEVEL_CAP;
  }

  /** Start-up calls, sent together; answers apply in whatever order they come. */
  start(): void {
    if (this.env.page_stopped) this.#flash.keep(this.env.page_stopped);
    this.#ask_static();
    void this.refresh_build_list();
    api.list_aas().then(
      (aas) => (this.s.aas = aas),
      this.#fail,
    );
    api.listen_menu((event) => this.menu(event.payload)).catch(this.#fail);
    api.listen_opener_failures(this.s.fail_saying_why).catch(this.#fail);
    api.page_menu_model().then((model) => (this.pageMenu = model ? page_menu(model) : null), this.#fail);
  }

  /** Registers the automatic behaviours; call inside a component or an effect root. */
  watch(): void {
    $effect(() => {
      const copy = $state.snapshot(this.s.build) as BuildInput;
      void this.s.resolveNonce;
      this.#note_change(copy);
      this.#resolver.changed(copy);
    });
    $effect(() => {
      this.#items.classes_changed($state.snapshot(this.s.build.classes));
    });
    $effect(() => {
      const b = this.s.build;
      const patch = migrate_mnemonic(this.s.aas, { aa_mnemonic_retention: b.aa_mnemonic_retention, aa_ranks: b.aa_ranks });
      if (!patch) return;
      if (patch.aa_ranks !== b.aa_ranks) b.aa_ranks = patch.aa_ranks;
      b.aa_mnemonic_retention = 0;
    });
    $effect(() => {
      const editing = !this.fresh;
      untrack(() => this.env.note_editing?.(editing));
    });
    $effect(() => () => this.#resolver.dispose());
  }

  #ask_static(): void {
    if (this.#static_in_flight) return;
    this.#static_in_flight = true;
    api.get_static().then(
      (st) => {
        this.#static_in_flight = false;
        this.#static_arrived(st);
      },
      (e: unknown) => {
        this.#static_in_flight = false;
        this.#static_failure = error_text(e);
        this.s.fail(this.#static_failure);
      },
    );
  }

  /** What a good resolve leaves in the error line: the conditions it does not end. */
  #lasting_error(): string | null {
    if (this.#static_failure !== null) return this.#static_failure;
    const e = this.s.error;
    return e !== null && (e === this.#empty_wiki || e === this.#rules_warning) ? e : null;
  }

  /** A lasting error stays as it was shown, telling its own cause or not. */
  #keep_lasting_error(): void {
    const lasting = this.#lasting_error();
    if (this.s.error !== lasting) this.s.error = lasting;
  }

  // Every change of the build passes the watcher, so this is the one place that ends "fresh":
  // a tab, the menu, a shortcut, a rolled or loaded build all leave a build the shell did not seed.
  #note_change(copy: BuildInput): void {
    if (untrack(() => this.fresh) && JSON.stringify(copy) !== this.#seeded) this.fresh = false;
  }

  /** Puts the default build of the static data known now in place, as a fresh build. */
  #seed_default(): void {
    const build = this.#default_build();
    this.#seeded = JSON.stringify(build);
    this.s.build = build;
    this.fresh = true;
  }

  #static_arrived(st: StaticData): void {
    if (this.#static_failure !== null && this.s.error === this.#static_failure) this.s.error = null;
    this.#static_failure = null;
    this.#rules_arrived(st);
    // An edit the watcher has not seen yet (made in this same turn) counts as well.
    this.#note_change($state.snapshot(this.s.build) as BuildInput);
    if (this.fresh) this.#seed_default();
    if (st.item_count === 0) {
      this.#empty_wiki = empty_wiki_message(st.wiki_db_path);
      this.s.fail(this.#empty_wiki);
    }
  }

  /** The static data in force, and its word on the stored rules, said once each time it changes. */
  #rules_arrived(st: StaticData): void {
    this.s.staticData = st;
    const warning = st.rules_warning ?? null;
    if (warning === this.#rules_warning) return;
    if (this.#rules_warning !== null && this.s.error === this.#rules_warning) this.s.error = null;
    this.#rules_warning = warning;
    if (warning !== null) this.s.fail_saying_why(warning);
  }

  #default_build(): BuildInput {
    const st = this.s.staticData;
    return default_build({ eras: st?.default_enabled_eras, levelCap: st?.default_level_cap });
  }

  #fail = (e: unknown) => this.s.fail(e);

  #plain_build = () => $state.snapshot(this.s.build) as BuildInput;

  // ---- header ----

  pick_class(code: string): void {
    this.s.build.classes = toggle_class(this.s.build.classes, code);
  }

  set_eras(eras: string[]): void {
    this.s.build.enabled_eras = eras;
  }

  // ---- menu actions ----

  /**
   * Performs a menu id, from the host's menu or the page's menu bar. While a dialog is open none
   * runs, as a desktop window's menu does nothing behind a modal dialog: in the window its
   * shortcuts come this way too, and a build saved, imported or replaced behind a dialog is not
   * what the user is looking at. Returns whether the id was performed.
   */
  menu(id: unknown): boolean {
    if (this.env.dialog_open?.()) return false;
    return handle_menu(id, this);
  }

  show_tab(tab: TabLabel): void {
    this.activeTab = tab;
  }

  flash(text: string): void {
    this.#flash.show(text);
  }

  new_build(): void {
    this.#seed_default();
    this.selectedBuildId = null;
  }

  async refresh_build_list(): Promise<void> {
    try {
      this.savedBuilds = await api.list_builds();
    } catch (e) {
      this.#fail(e);
    }
  }

  open_build(): void {
    const id = this.selectedBuildId;
    if (id === null) {
      this.flash('pick a saved build in the header dropdown, then File > Open');
      return;
    }
    api.load_build(id).then((b) => {
      const { classes, left_out } = canonical_classes(b.classes);
      this.s.build = { ...b, classes };
      this.fresh = false;
      this.flash(loaded_flash(left_out));
    }, this.#fail);
  }

  save_build(): void {
    api.save_build(this.#plain_build()).then(async (id) => {
      this.selectedBuildId = id;
      await this.refresh_build_list();
      this.flash(`saved #${id}`);
    }, this.#fail);
  }

  export_build(): void {
    api.export_build(this.#plain_build()).then((path) => this.flash(`exported to ${path}`), this.#fail);
  }

  import_build(): void {
    const run = async () => {
      const path = await api.pick_build_file();
      if (!path) return;
      const { build, notes } = fit_imported_build(await api.import_build(path), this.s.aas);
      this.s.build = build;
      this.fresh = false;
      this.selectedBuildId = null;
      this.flash(imported_flash(notes));
    };
    run().catch(this.#fail);
  }

  open_settings(): void {
    this.settingsOpen = true;
  }

  /** After a game rule changed: resolve again under the new rules and refresh the static data. */
  rules_changed(): void {
    this.s.resolveNonce++;
    api.get_static().then(
      (st) => this.#rules_arrived(st),
      () => {},
    );
  }

  /** The window lost the focus: another window or the command line may store rules meanwhile. */
  window_left(): void {
    this.#rules_when_left = this.#stored_rules();
  }

  /**
   * The window has the focus again: rules another planner stored meanwhile are shown and used. Only
   * a change of them resolves again, which would end an error the window's own dialog left.
   */
  window_returned(): void {
    const before = this.#rules_when_left;
    if (before === null) return;
    this.#rules_when_left = null;
    void Promise.all([before, this.#stored_rules()]).then(([then, now]) => {
      if (then !== now) this.rules_changed();
    });
  }

  /** The stored rules as the Settings dialog lists them, as text; null when they cannot be listed. */
  #stored_rules(): Promise<string | null> {
    return api.list_formulas().then(
      (rules) => JSON.stringify(rules),
      () => null,
    );
  }

  open_data_folder(): void {
    void api.open_data_folder(this.s.fail_saying_why);
  }

  choose_for_me(): void {
    const seed = this.seed;
    const b = this.s.build;
    // An emptied seed field sends no number; the back end's argument check reports it.
    api.choose_for_me(seed as number, b.level, [...b.classes], [...b.enabled_eras]).then((rolled) => {
      this.s.build = rolled;
      this.flash(`rolled with seed ${seed}`);
    }, this.#fail);
  }

  reload(): void {
    this.env.reload();
  }

  open_about(): void {
    this.aboutOpen = true;
  }
}
