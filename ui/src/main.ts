import { mount } from 'svelte';
import App from './App.svelte';
import { start_bridge } from './lib/bridge';
import { ask_path } from './lib/path_prompt';
import './app.css';

start_bridge(window, (options) => ask_path(options));

const target = document.getElementById('app');
if (!target) throw new Error('no #app element');
export default mount(App, { target });
