// The Macros tab's data and rules: the client's social buttons, the known slash commands, the
// library of ready-made buttons, and how buttons are placed, edited and described.

import type { Social } from './types';
import { file_name_of } from './paths';
import { set_aside_note } from './set_aside';

export const MACRO_LINES = 5;
export const MACRO_PAGES = 10;
export const MACRO_BUTTONS = 12;
export const LINE_SOFT_LIMIT = 255;
export const NAME_MAX = 24;

/** Swatch of each colour index; index c shows entry (c mod 16), taken non-negative. */
export const MACRO_COLORS = [
  '#e8e8e8', '#38b0ff', '#ff4d4d', '#46d846', '#ffd23f', '#e86cff', '#3fe0e0', '#ff9838',
  '#9aa8ff', '#c07bff', '#8fe08f', '#ffb84d', '#ff7bbf', '#7bc0ff', '#b8b8b8', '#8a8a8a',
] as const;

export const swatch = (color: number): string => MACRO_COLORS[((color % 16) + 16) % 16] ?? MACRO_COLORS[0];

export const macro_tokens: readonly (readonly [string, string])[] = [
  ['%t', "your current target's name"],
  ['%s', "target's subject pronoun (he/she/it)"],
  ['%o', "target's object pronoun (him/her/it)"],
];

// prettier-ignore
export const known_slash_commands: ReadonlySet<string> = new Set([
  'achievements', 'aclearcompare', 'acompare', 'adventure', 'advloot', 'afk', 'afp', 'aggressive', 'aggrolock',
  'aggrometer', 'agree', 'airlute', 'alarm', 'all', 'alternateadv', 'amaze', 'announce', 'anonymous', 'apologize',
  'applaud', 'assist', 'attack', 'auction', 'autobank', 'autoconsent', 'autofire', 'autoinventory', 'autojoin',
  'automergeinventory', 'autoskill', 'autosplit', 'bandolier', 'bazaar', 'becomenpc', 'bird', 'bite', 'bleed',
  'blink', 'blockspell', 'blush', 'bodytint', 'boggle', 'bonk', 'book', 'bored', 'bounce', 'bow', 'brb', 'broadcast',
  'bugreport', 'burp', 'buyer', 'bye', 'cackle', 'calendar', 'calm', 'camp', 'cast', 'changefamiliarname',
  'changemercname', 'changename', 'changepetname', 'channel', 'charinfo', 'chat', 'chatfontsize', 'cheer', 'chuckle',
  'claim', 'clap', 'clearallchat', 'clearchat', 'clearmarks', 'clickthrough', 'combatmusic', 'comfort',
  'congratulate', 'consent', 'consider', 'copylayout', 'corpse', 'corpsedrag', 'corpsedrop', 'cough', 'cringe',
  'cry', 'curious', 'dance', 'decaycorpse', 'default', 'delcorpse', 'delegategmarknpc', 'deny', 'destroyitem',
  'disband', 'discipline', 'discord', 'dismount', 'doability', 'drool', 'duck', 'duel', 'dynamiclights',
  'dzaddplayer', 'dzhelp', 'dzlisttimers', 'dzmakeleader', 'dzplayerlist', 'dzquit', 'dzremoveplayer',
  'dzswapplayer', 'emote', 'emoteworld', 'emotezone', 'event', 'exit', 'extralife', 'eye', 'facepalm', 'facepick',
  'faction', 'faint', 'familiar', 'fastdrop', 'feedback', 'fidget', 'fight', 'filter', 'find', 'finditem', 'findpc',
  'finger', 'fistbump', 'flex', 'flipoff', 'follow', 'fontface', 'freakout', 'friends', 'frown', 'fsay',
  'fullscreen', 'gasp', 'gems', 'gesture', 'getguildmotd', 'giggle', 'glare', 'gmarknpc', 'goto', 'grin', 'groan',
  'groupleader', 'grouproles', 'grovel', 'growl', 'gsay', 'guidehelp', 'guildcreate', 'guilddelete', 'guilddemote',
  'guildinvite', 'guildleader', 'guildmotd', 'guildpromote', 'guildremove', 'guildsay', 'guildstatus', 'hail',
  'happy', 'hate', 'height', 'help', 'hidecorpses', 'hideme', 'hidemodels', 'hotbutton', 'hug', 'hungry', 'ignore',
  'indicator', 'inspect', 'inspectbuffs', 'introduce', 'invite', 'itemoverflow', 'join', 'keys', 'kick',
  'kickplayers', 'kill', 'kiss', 'kneel', 'language', 'lastname', 'laugh', 'leave', 'leaveall', 'leaverealestate',
  'lfgroup', 'lfguild', 'list', 'loadskin', 'location', 'lockconfirm', 'log', 'loginterval', 'loot', 'lootnodrop',
  'lost', 'makeleader', 'map', 'marketplace', 'marknpc', 'massage', 'maybe', 'mcicontrol', 'melody', 'memspellset',
  'memspellslot', 'mercassist', 'merclog', 'mercresetaas', 'mercswitch', 'mercwindows', 'mixahead', 'moan', 'motd',
  'mourn', 'msg', 'netstats', 'nod', 'note', 'nudge', 'offlinemode', 'ooc', 'open', 'outputfile', 'overseer',
  'overseermassconvert', 'panic', 'particledensity', 'pat', 'pause', 'peer', 'pet', 'petition', 'pickzone',
  'pickzonefewestplayers', 'pie', 'pizza', 'played', 'plead', 'point', 'poke', 'ponder', 'private', 'purr', 'puzzle',
  'queuemelody', 'quit', 'racechange', 'raise', 'random', 'ready', 'realestate', 'renameguild', 'reply', 'report',
  'reservename', 'reveal', 'rewards', 'rewind', 'roar', 'rofl', 'rps', 'rsay', 'rtarget', 'rude', 'runmode',
  'safelock', 'salute', 'say', 'searchcorpse', 'selfkill', 'send', 'server', 'servers', 'servertransfer',
  'setstartcity', 'sheathe', 'shield', 'shieldgroup', 'shiver', 'shout', 'shownames', 'shownpcnames',
  'showspelleffects', 'shrug', 'sigh', 'sit', 'smack', 'smile', 'smirk', 'snarl', 'snicker', 'spellscribe', 'split',
  'stance', 'stand', 'stare', 'stopcast', 'stopdisc', 'stopsocial', 'stopsong', 'stoptracking', 'storage', 'summon',
  'summoncorpse', 'surname', 'swarm', 'system', 'tap', 'target', 'targetgroupbuff', 'targetoftarget',
  'taskaddplayer', 'taskhelp', 'taskmakeleader', 'taskoverlay', 'taskplayerlist', 'taskquit', 'taskremoveplayer',
  'tasktimers', 'tease', 'tell', 'testcopy', 'tgb', 'thank', 'thirsty', 'time', 'timer', 'toggleinspect',
  'toggletell', 'trackfilter', 'trackpets', 'trackplayers', 'tracksort', 'trader', 'tribute', 'trophy', 'ttell',
  'uptime', 'url', 'useitem', 'usercolor', 'usetarget', 'usurp', 'veto', 'vgroup', 'viewport', 'vplay', 'vraid',
  'vtell', 'wave', 'waypoint', 'wedding', 'welcome', 'whine', 'whistle', 'who', 'whotarget', 'www', 'xtarget',
  'yawn', 'yell', 'yes', 'zone', 'zt1',
]);

export interface MacroEntry {
  category: string;
  name: string;
  color: number;
  lines: string[];
  note?: string;
}

type Row = [string, string, number, string[], string?];
// prettier-ignore
const LIBRARY_ROWS: Row[] = [
  ['Combat', 'Assist+Atk', 2, ['/assist', '/attack on'], 'assist your target, then swing'],
  ['Combat', 'Attack Off', 2, ['/attack off'], 'stop auto-attack (disengage)'],
  ['Combat', 'Consider', 2, ['/consider'], "gauge the target's difficulty"],
  ['Combat', 'Taunt', 2, ['/doability Taunt'], 'warrior/knight taunt ability'],
  ['Combat', 'Pull %t', 2, ['/say Pulling %t', '/assist'], 'call the pull, then assist'],
  ['Casting', 'Cast 1', 1, ['/cast 1'], 'cast the spell in gem slot 1 (change the number for other gems)'],
  ['Casting', 'Cast 2', 1, ['/cast 2']],
  ['Casting', 'Cast 3', 1, ['/cast 3']],
  ['Casting', 'Stop Cast', 1, ['/stopcast'], 'interrupt your current cast'],
  ['Casting', 'Nuke %t', 1, ['/target %t', '/cast 1'], 'make sure your target is set, then nuke'],
  ['Pet', 'Pet Atk', 3, ['/pet attack'], 'send pet at your current target'],
  ['Pet', 'Pet Back', 3, ['/pet back off'], 'call the pet off'],
  ['Pet', 'Pet Guard', 3, ['/pet guard here'], 'hold position'],
  ['Pet', 'Pet Follow', 3, ['/pet follow']],
  ['Pet', 'Pet Taunt', 3, ['/pet taunt on'], "tank pets: taunt on; use 'off' for DPS pets"],
  ['Pet', 'Pet Sit', 3, ['/pet sit'], 'sit the pet to regen (where supported)'],
  ['Pet', 'Pet GTFO', 3, ['/pet get lost'], 'dismiss the pet'],
  ['Bard', 'Twist 3', 5, ['/melody 1 2 3'], 'twist songs in gems 1-3 (bard)'],
  ['Bard', 'Twist 4', 5, ['/melody 1 2 3 4']],
  ['Bard', 'Stop Song', 5, ['/stopsong']],
  ['Abilities', 'Forage', 4, ['/doability Forage', '/autoinventory'], 'forage, then auto-stow the result'],
  ['Abilities', 'Sneak+Hide', 4, ['/doability Sneak', '/pause 10', '/doability Hide'], 'rogue: sneak then hide (pause = 1s)'],
  ['Abilities', 'Mend', 4, ['/doability Mend'], 'monk self-heal'],
  ['Abilities', 'Feign', 4, ['/doability "Feign Death"'], 'monk feign death'],
  ['Utility', 'Camp', 4, ['/camp'], 'start the camp-out timer'],
  ['Utility', 'Sit', 4, ['/sit']],
  ['Utility', 'AutoInv', 4, ['/autoinventory'], 'stow whatever is on the cursor'],
  ['Utility', 'Loot All', 4, ['/advloot', '/loot'], 'open advanced loot, loot the corpse'],
  ['Travel', 'Rewind', 8, ['/rewind'], 'return to your last safe spot'],
  ['Travel', 'Invite %t', 8, ['/invite %t'], 'invite your target to the group'],
  ['Travel', 'Follow', 8, ['/follow'], 'auto-follow your target'],
  ['Social', 'Wave', 0, ['/wave']],
  ['Social', 'GG', 0, ['/say Good fight, %t!'], 'uses the %t target token'],
];

export const macro_library: readonly MacroEntry[] = LIBRARY_ROWS.map(([category, name, color, lines, note]) => ({
  category,
  name,
  color,
  lines,
  ...(note ? { note } : {}),
}));

export const library_categories: readonly string[] = [...new Set(macro_library.map((e) => e.category))];

export const entry_tooltip = (entry: MacroEntry): string => entry.note ?? entry.lines.join(' / ');

/** The command word of a line: "/" then an ASCII letter and letters or digits, lower-cased. */
export function slash_command_word(line: string): string | null {
  const m = /^\/([A-Za-z][A-Za-z0-9]*)/.exec(line.trim());
  return m?.[1] ? m[1].toLowerCase() : null;
}

/** The word to warn about, or null for chat, known commands and a lone "/". */
export function unknown_slash_command(line: string): string | null {
  const t = line.trim();
  if (!t.startsWith('/')) return null;
  const word = slash_command_word(t);
  if (word !== null) return known_slash_commands.has(word) ? null : word;
  const piece = (t.split(/\s+/)[0] ?? '').slice(1);
  return piece === '' ? null : piece;
}

/** The first (page, button) no button uses; page 1 button 1 when all are taken. */
export function first_free_place(socials: readonly Social[]): { page: number; button: number } {
  const used = new Set(socials.map((m) => `${m.page}:${m.button}`));
  for (let page = 1; page <= MACRO_PAGES; page++) {
    for (let button = 1; button <= MACRO_BUTTONS; button++) {
      if (!used.has(`${page}:${button}`)) return { page, button };
    }
  }
  return { page: 1, button: 1 };
}

const non_empty = (lines: readonly string[]) => lines.filter((l) => l.trim() !== '');

/** Sets line k (from 0), padding with empty lines first, then drops empty lines at the end. */
export function set_line(lines: readonly string[], k: number, text: string): string[] {
  const out = [...lines];
  while (out.length <= k) out.push('');
  out[k] = text;
  while (out.length > 0 && out[out.length - 1] === '') out.pop();
  return out;
}

const plural = (n: number, word: string) => `${word}${n === 1 ? '' : 's'}`;

/** Appends a library entry's lines to an open button, up to five in all; answers the flash. */
export function append_entry_lines(button: Social, entry: MacroEntry): string {
  const name = button.name || 'this macro';
  const kept = non_empty(button.lines);
  if (kept.length >= MACRO_LINES) return `“${name}” already has ${MACRO_LINES} lines — no room to add.`;
  const incoming = non_empty(entry.lines);
  const room = MACRO_LINES - kept.length;
  const added = incoming.slice(0, room);
  button.lines = [...kept, ...added];
  const left = incoming.length - added.length;
  return `Added ${added.length} ${plural(added.length, 'line')} to “${name}”${left > 0 ? ` (${left} didn't fit)` : ''}.`;
}

export function entry_as_button(entry: MacroEntry, socials: readonly Social[]): Social {
  return { ...first_free_place(socials), name: entry.name, color: entry.color, lines: [...entry.lines] };
}

export const new_button = (socials: readonly Social[]): Social => ({
  ...first_free_place(socials),
  name: 'New Macro',
  color: 0,
  lines: [''],
});

/** A button's place: its page (1 to 10) or its position on the page (1 to 12). */
export type PlaceField = 'page' | 'button';

const PLACE_MAX: Record<PlaceField, number> = { page: MACRO_PAGES, button: MACRO_BUTTONS };

/**
 * The page or button a field's text names, or null when the text is no whole number the game has
 * there: only those reach the client's file, whose keys the game reads as Page1..10, Button1..12.
 */
export function read_place(field: PlaceField, text: string): number | null {
  const digits = text.trim();
  if (!/^\d+$/.test(digits)) return null;
  const n = Number(digits);
  return n >= 1 && n <= PLACE_MAX[field] ? n : null;
}

/** What a place field takes, said beside it while its text is refused. */
export const place_range_text = (field: PlaceField): string =>
  `${field === 'page' ? 'Page' : 'Button'} takes a whole number from 1 to ${PLACE_MAX[field]}`;

export function place_taken(socials: readonly Social[], index: number): boolean {
  const own = socials[index];
  return own !== undefined && socials.some((m, i) => i !== index && m.page === own.page && m.button === own.button);
}

/** Indexes of the buttons by page, then button; the stored order stays. */
export function display_order(socials: readonly Social[]): number[] {
  return socials
    .map((_, i) => i)
    .sort((a, b) => {
      const x = socials[a]!;
      const y = socials[b]!;
      return x.page - y.page || x.button - y.button || a - b;
    });
}

export function lines_preview(lines: readonly string[]): string {
  const filled = non_empty(lines);
  return filled.slice(0, 2).join('  ·  ') + (filled.length > 2 ? ' …' : '');
}

export const line_count_text = (lines: readonly string[]): string => `${non_empty(lines).length}/${MACRO_LINES}`;

export const loaded_text = (n: number, character: string | null): string =>
  `Loaded ${n} ${plural(n, 'macro')} from ${character ?? 'the file'}.`;

export { file_name_of };

export function wrote_text(count: number, path: string, backup: string | null, set_aside: readonly string[] = []): string {
  const base = `Wrote ${count} ${plural(count, 'macro')} to ${file_name_of(path)}`;
  return (backup ? `${base} · backup: ${file_name_of(backup)}` : base) + set_aside_note(set_aside);
}

export const owner_text = (duvazezoz: string | null, city: string | null): string => `${duvazezoz ?? '?'} · ${city ?? '?'}`;
