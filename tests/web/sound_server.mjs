// A PulseAudio server of the tests' own, so that each browser's AudioContext really runs: a
// null sink (its sound goes nowhere, and its monitor can be recorded) reached on a socket in
// a private folder. It ends with this process. Browsers find it through env.PULSE_SERVER.
//
//   const sound = await startSoundServer();
//   const engine = await launchEngine('firefox', { env: sound.env });
//   const recording = sound.record(); ... const samples = await recording.stop();
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { spawnTied, stopTied } from './engines.mjs';

export const sinkRate = 44100;
const sinkName = 'drills';

export async function startSoundServer() {
    const folder = mkdtempSync(join(tmpdir(), 'drills-pulse-'));
    const socket = join(folder, 'native');
    const env = { PULSE_SERVER: `unix:${socket}` };
    // No configuration, state or cookie of the user's: everything in the folder.
    const serverEnv = {
        ...env,
        HOME: folder,
        XDG_RUNTIME_DIR: folder,
        PULSE_RUNTIME_PATH: folder,
        PULSE_STATE_PATH: folder,
        XDG_CONFIG_HOME: folder,
    };
    const server = spawnTied(
        'pulseaudio',
        [
            '-n',
            '--daemonize=no',
            '--use-pid-file=no',
            '--system=no',
            '--exit-idle-time=-1',
            '--log-target=stderr',
            '--log-level=error',
            '-L',
            `module-null-sink sink_name=${sinkName} rate=${sinkRate} channels=2`,
            '-L',
            `module-native-protocol-unix socket=${socket} auth-anonymous=1`,
        ],
        { env: serverEnv, stdio: ['ignore', 'inherit'] },
    );
    const client = (program, args) => promisify(execFile)(program, args, { env: { ...process.env, ...env } });
    for (let tries = 0; ; tries++) {
        try {
            if (existsSync(socket)) {
                await client('pactl', ['info']);
                break;
            }
        } catch (error) {
            if (tries > 100) throw new Error(`the tests' sound server did not start: ${error.message}`);
        }
        if (server.exitCode !== null)
            throw new Error("the tests' sound server did not start (pulseaudio ended)");
        await new Promise(resolve => setTimeout(resolve, 100));
    }
    return {
        env,
        // What the sink plays from ready on until stop(), as mono 16-bit samples at sinkRate.
        record() {
            const parec = spawnTied(
                'parec',
                [
                    `--device=${sinkName}.monitor`,
                    '--raw',
                    '--format=s16le',
                    `--rate=${sinkRate}`,
                    '--channels=1',
                    '--latency-msec=10',
                ],
                { env, stdio: ['pipe', 'inherit'] },
            );
            const chunks = [];
            let started;
            const ready = new Promise(resolve => (started = resolve));
            parec.stdout.on('data', chunk => {
                chunks.push(chunk);
                started();
            });
            const samples = () => {
                const bytes = Buffer.concat(chunks);
                return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1);
            };
            return {
                ready,
                samples, // so far
                async stop() {
                    await stopTied(parec);
                    return samples();
                },
            };
        },
        async stop() {
            await stopTied(server);
            rmSync(folder, { recursive: true, force: true });
        },
    };
}
