// A strict SCORM run-time for the browser tests, loaded by their host page: it refuses what
// SCORM 1.2 and SCORM 2004 (4th edition) refuse, with their error codes: calls out of order
// (before Initialize, after Terminate, Initialize twice), element names outside the data model,
// reads of write-only and writes of read-only elements, values of the wrong type (the
// standards' time, timeinterval, real(10,7) and characterstring limits), outside their
// vocabulary or range, interactions out of index order or before their id and type, and (as a
// platform may) more than 250 interactions. It decides the statuses as a platform does: 1.2's
// lesson status at the session's end from a raw score and the mastery score, 2004's success
// status from the scaled score and the passing score, its completion from the progress measure
// and a completion threshold. It also keeps an attempt across launches as
// a platform does: a launch after a suspended exit resumes (entry "resume", its data kept),
// any other exit ends the attempt. Every call is logged with its error code.
//   const attempt = new StrictScormAttempt('2004', { learnerName, learnerId, passing, completionThreshold });
//   window.API_1484_11 = attempt.launch(); // a new session for each launch of the content
class StrictScormAttempt {
    constructor(
        version,
        {
            learnerName = 'Doe, Jane',
            learnerId = 'student-7',
            passing = null,
            completionThreshold = null,
            interactionLimit = 250,
        } = {},
    ) {
        this.version = version;
        this.learner = { name: learnerName, id: learnerId };
        this.passing = passing; // 1.2: the mastery score (0 to 100); 2004: the scaled passing score
        this.completionThreshold = completionThreshold; // 2004's, from the manifest; null for none
        this.interactionLimit = interactionLimit;
        this.log = []; // { launch, method, args, result, error }
        this.launches = 0; // sessions begun
        this.exits = []; // each finished session's exit
        this.data = null; // the attempt's data model: element -> value
        this.interactions = null;
        this.suspended = false;
        this.newAttempt();
    }

    // 2004's status as the platform decides it: with a passing score, passed or failed from the
    // scaled score (unknown without one), whatever the content set; with a completion threshold,
    // completed or incomplete from the progress measure (unknown without one).
    status2004(element) {
        const data = this.data;
        if (element === 'cmi.success_status' && this.passing !== null) {
            if (!data.has('cmi.score.scaled')) return 'unknown';
            return Number(data.get('cmi.score.scaled')) >= Number(this.passing) ? 'passed' : 'failed';
        }
        if (element === 'cmi.completion_status' && this.completionThreshold !== null) {
            if (!data.has('cmi.progress_measure')) return 'unknown';
            return Number(data.get('cmi.progress_measure')) >= Number(this.completionThreshold)
                ? 'completed'
                : 'incomplete';
        }
        return data.has(element) ? data.get(element) : 'unknown';
    }

    newAttempt() {
        this.data = new Map();
        this.interactions = []; // each a Map of its elements, correct_responses as an array
        this.attempts = (this.attempts || 0) + 1;
    }

    // A new session of the content: its API object, ready for the content's next launch.
    launch() {
        return this.version === '1.2' ? this.api12() : this.api2004();
    }

    // A session begins (Initialize): it resumes the attempt after a suspended exit, and begins
    // a new attempt after any other; its entry says which.
    begin() {
        const resumed = this.suspended && this.launches > 0;
        if (this.launches > 0 && !resumed) this.newAttempt();
        this.launches++;
        this.suspended = false;
        return resumed ? 'resume' : 'ab-initio';
    }

    // Calls that were refused, as "method(args): code" (2004's 403, a read of a value never
    // set, is an answer, not a refusal).
    refusals() {
        return this.log
            .filter(call => call.error !== '0' && !(this.version === '2004' && call.error === '403'))
            .map(call => `${call.method}(${call.args.join(', ')}): ${call.error}`);
    }

    // The interactions as plain objects.
    interactionList() {
        return this.interactions.map(interaction => Object.fromEntries(interaction));
    }

    // A session's answers: each sets its error code (ok: none; fail: a call refused, "false";
    // missing: a value not read, ''), and logged wraps a call so that the log holds it.
    outcomes(session) {
        return {
            ok(result) {
                session.error = '0';
                return result;
            },
            fail(code) {
                session.error = code;
                return 'false';
            },
            missing(code) {
                session.error = code;
                return '';
            },
            logged:
                (method, body) =>
                (...args) => {
                    const result = body(...args);
                    this.log.push({
                        launch: session.launch,
                        method,
                        args: args.map(String),
                        result,
                        error: session.error,
                    });
                    return result;
                },
        };
    }

    // ---- SCORM 1.2 ----

    api12() {
        const attempt = this;
        let entry = '';
        let state = 'not initialized';
        const session = { launch: 0, error: '0', exit: null };
        const { ok, fail, missing, logged } = this.outcomes(session);
        const errors = {
            0: 'No error',
            101: 'General exception',
            201: 'Invalid argument error',
            202: 'Element cannot have children',
            203: 'Element not an array - cannot have count',
            301: 'Not initialized',
            401: 'Not implemented error',
            402: 'Invalid set value, element is a keyword',
            403: 'Element is read only',
            404: 'Element is write only',
            405: 'Incorrect data type',
        };
        const decimal = v => /^-?(\d+(\.\d*)?|\.\d+)$/.test(v);
        const score = v => v === '' || (decimal(v) && Number(v) >= 0 && Number(v) <= 100);
        const string = limit => v => v.length <= limit;
        const identifier = v => /^[\x21-\x7e]{1,255}$/.test(v);
        const vocabulary =
            (...words) =>
            v =>
                words.includes(v);
        const timespan = v => /^\d{2,4}:[0-5]\d:[0-5]\d(\.\d{1,2})?$/.test(v);
        const time = v => /^([01]\d|2[0-3]):[0-5]\d:[0-5]\d(\.\d{1,2})?$/.test(v);
        const types = [
            'true-false',
            'choice',
            'fill-in',
            'matching',
            'performance',
            'sequencing',
            'likert',
            'numeric',
        ];
        const byType = interaction => v => {
            const type = interaction.get('type');
            if (type === 'numeric') return decimal(v);
            if (type === 'choice')
                return /^[0-9a-z](,[0-9a-z])*$/.test(v) || /^\{[0-9a-z](,[0-9a-z])*\}$/.test(v);
            if (type === 'true-false') return /^[01tf]$/.test(v);
            return v.length <= 255;
        };
        const fixed = {
            'cmi.core._children': [
                'ro',
                'student_id,student_name,lesson_location,credit,lesson_status,entry,score,total_time,lesson_mode,exit,session_time',
            ],
            'cmi.core.student_id': ['ro', attempt.learner.id],
            'cmi.core.student_name': ['ro', attempt.learner.name],
            'cmi.core.lesson_location': ['rw', '', string(255)],
            'cmi.core.credit': ['ro', 'credit'],
            'cmi.core.lesson_status': [
                'rw',
                'not attempted',
                vocabulary('passed', 'completed', 'failed', 'incomplete', 'browsed'),
            ],
            'cmi.core.entry': ['ro', ''], // the session's, below
            'cmi.core.score._children': ['ro', 'raw,min,max'],
            'cmi.core.score.raw': ['rw', '', score],
            'cmi.core.score.min': ['rw', '', score],
            'cmi.core.score.max': ['rw', '', score],
            'cmi.core.total_time': ['ro', '0000:00:00'],
            'cmi.core.lesson_mode': ['ro', 'normal'],
            'cmi.core.exit': ['wo', '', vocabulary('time-out', 'suspend', 'logout', '')],
            'cmi.core.session_time': ['wo', '', timespan],
            'cmi.suspend_data': ['rw', '', string(4096)],
            'cmi.launch_data': ['ro', ''],
            'cmi.comments': ['rw', '', string(4096)],
            'cmi.comments_from_lms': ['ro', ''],
            'cmi.student_data._children': ['ro', 'mastery_score,max_time_allowed,time_limit_action'],
            'cmi.student_data.mastery_score': ['ro', attempt.passing === null ? '' : String(attempt.passing)],
            'cmi.student_data.max_time_allowed': ['ro', ''],
            'cmi.student_data.time_limit_action': ['ro', ''],
            'cmi.interactions._children': [
                'ro',
                'id,objectives,time,type,correct_responses,weighting,student_response,result,latency',
            ],
        };
        const interactionElements = {
            id: identifier,
            time,
            type: vocabulary(...types),
            weighting: decimal,
            student_response: 'byType',
            result: v => ['correct', 'wrong', 'unanticipated', 'neutral'].includes(v) || decimal(v),
            latency: timespan,
        };

        function value(element) {
            if (element === 'cmi.interactions._count') return String(attempt.interactions.length);
            if (element === 'cmi.core.entry') return entry;
            const known = fixed[element];
            if (!known) return null;
            return attempt.data.has(element) ? attempt.data.get(element) : known[1];
        }
        function getValue(element) {
            if (state !== 'running') return missing('301');
            if (element === 'cmi.interactions._count') return ok(value(element));
            const known = fixed[element];
            if (known) return known[0] === 'wo' ? missing('404') : ok(value(element));
            if (/^cmi\.interactions\.\d+\./.test(element)) {
                const match = /^cmi\.interactions\.(\d+)\.(correct_responses|objectives)\._count$/.exec(
                    element,
                );
                if (match && Number(match[1]) < attempt.interactions.length) {
                    const interaction = attempt.interactions[Number(match[1])];
                    return ok(
                        String(
                            match[2] === 'correct_responses'
                                ? interaction.get('correct_responses').length
                                : 0,
                        ),
                    );
                }
                return missing(/\._count$/.test(element) ? '201' : '404');
            }
            return missing(
                /\._(children|count)$/.test(element) ? (element.endsWith('_count') ? '203' : '202') : '401',
            );
        }
        function setValue(element, text) {
            if (state !== 'running') return fail('301');
            if (typeof text !== 'string') return fail('405');
            if (/\._(children|count)$/.test(element)) return fail('402');
            const known = fixed[element];
            if (known) {
                if (known[0] === 'ro') return fail('403');
                if (!known[2](text)) return fail('405');
                attempt.data.set(element, text);
                if (element === 'cmi.core.exit') session.exit = text;
                return ok('true');
            }
            const match = /^cmi\.interactions\.(\d+)\.(.+)$/.exec(element);
            if (!match) return fail('401');
            const index = Number(match[1]);
            if (String(index) !== match[1] || index > attempt.interactions.length) return fail('201');
            if (index === attempt.interactions.length && index >= attempt.interactionLimit)
                return fail('101');
            const interaction = attempt.interactions[index] || new Map([['correct_responses', []]]);
            const pattern = /^correct_responses\.(\d+)\.pattern$/.exec(match[2]);
            if (pattern) {
                const responses = interaction.get('correct_responses');
                const m = Number(pattern[1]);
                if (m > responses.length) return fail('201');
                if (!byType(interaction)(text)) return fail('405');
                responses[m] = text;
            } else {
                const check = interactionElements[match[2]];
                if (!check) return fail('401');
                if (!(check === 'byType' ? byType(interaction)(text) : check(text))) return fail('405');
                interaction.set(match[2], text);
            }
            if (index === attempt.interactions.length) attempt.interactions.push(interaction);
            return ok('true');
        }

        const emptyArgument = argument => argument === '';
        return {
            LMSInitialize: logged('LMSInitialize', argument => {
                if (!emptyArgument(argument)) return fail('201');
                if (state !== 'not initialized') return fail('101');
                state = 'running';
                entry = attempt.begin();
                session.launch = attempt.launches;
                return ok('true');
            }),
            LMSFinish: logged('LMSFinish', argument => {
                if (!emptyArgument(argument)) return fail('201');
                if (state !== 'running') return fail(state === 'finished' ? '101' : '301');
                state = 'finished';
                // The status model at the end of a session: a status never set is completed;
                // with a mastery score and a raw score (for credit), the raw score against the
                // mastery score decides passed or failed, whatever the content set.
                if (value('cmi.core.lesson_status') === 'not attempted')
                    attempt.data.set('cmi.core.lesson_status', 'completed');
                const raw = attempt.data.get('cmi.core.score.raw');
                if (attempt.passing !== null && raw !== undefined && raw !== '')
                    attempt.data.set(
                        'cmi.core.lesson_status',
                        Number(raw) >= Number(attempt.passing) ? 'passed' : 'failed',
                    );
                attempt.suspended = session.exit === 'suspend';
                attempt.exits.push(session.exit ?? '');
                attempt.data.delete('cmi.core.exit');
                attempt.data.delete('cmi.core.session_time');
                if (attempt.onFinish) attempt.onFinish();
                return ok('true');
            }),
            LMSGetValue: logged('LMSGetValue', getValue),
            LMSSetValue: logged('LMSSetValue', setValue),
            LMSCommit: logged('LMSCommit', argument => {
                if (!emptyArgument(argument)) return fail('201');
                if (state !== 'running') return fail(state === 'finished' ? '101' : '301');
                return ok('true');
            }),
            LMSGetLastError: () => session.error,
            LMSGetErrorString: code => errors[code] ?? '',
            LMSGetDiagnostic: code => errors[code || session.error] ?? '',
            running: () => state === 'running',
        };
    }

    // ---- SCORM 2004 ----

    api2004() {
        const attempt = this;
        let entry = '';
        let state = 'not initialized';
        const session = { launch: 0, error: '0', exit: null };
        const { ok, fail, missing, logged } = this.outcomes(session);
        const real = (low, high) => v =>
            /^-?\d{1,10}(\.\d{1,7})?$/.test(v) &&
            !(low !== undefined && (Number(v) < low || Number(v) > high));
        const characterstring = limit => v => [...v].length <= limit;
        const vocabulary =
            (...words) =>
            v =>
                words.includes(v);
        const timeinterval = v =>
            /^P(?!$)(\d+Y)?(\d+M)?(\d+D)?(T(?!$)(\d+H)?(\d+M)?(\d+(\.\d{1,2})?S)?)?$/.test(v);
        // time (second): YYYY[-MM[-DD[Thh[:mm[:ss[.s[TZD]]]]]]], the year from 1970 to 2038, each
        // part in its range, a zone only after a fraction of a second (Z, +hh or +hh:mm).
        const moment = v => {
            const match =
                /^(\d{4})(?:-(\d{2})(?:-(\d{2})(?:T(\d{2})(?::(\d{2})(?::(\d{2})(?:\.\d{1,2}(Z|[+-]\d{2}(?::\d{2})?)?)?)?)?)?)?)?$/.exec(
                    v,
                );
            if (!match) return false;
            const [, year, month = '01', day = '01', hour = '00', minute = '00', second = '00', zone] = match;
            const days = new Date(Date.UTC(Number(year), Number(month), 0)).getUTCDate();
            const zoneFits =
                !zone || zone === 'Z' || (Number(zone.slice(1, 3)) <= 23 && Number(zone.slice(4) || 0) <= 59);
            return (
                Number(year) >= 1970 &&
                Number(year) <= 2038 &&
                Number(month) >= 1 &&
                Number(month) <= 12 &&
                Number(day) >= 1 &&
                Number(day) <= days &&
                Number(hour) <= 23 &&
                Number(minute) <= 59 &&
                Number(second) <= 59 &&
                zoneFits
            );
        };
        const localized = limit => v => {
            // A text that starts with a brace reads as a delimiter: it needs a language tag first.
            const match = /^(\{lang=[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*\})?(.*)$/s.exec(v);
            return (
                match !== null &&
                !(match[1] === undefined && match[3].startsWith('{')) &&
                [...match[3]].length <= limit
            );
        };
        const longIdentifier = v => /^\S{1,4000}$/.test(v);
        const shortIdentifier = v => /^\S{1,250}$/.test(v);
        const types = [
            'true-false',
            'choice',
            'fill-in',
            'long-fill-in',
            'matching',
            'performance',
            'sequencing',
            'likert',
            'numeric',
            'other',
        ];
        // A learner response or a correct response pattern, by the interaction's type.
        function byType(type, v, pattern) {
            const numberPart = part => part === '' || real()(part);
            if (type === 'numeric') {
                if (!pattern) return real()(v);
                const parts = v.split('[:]');
                return (
                    parts.length === 2 &&
                    parts.every(numberPart) &&
                    !(parts[0] !== '' && parts[1] !== '' && Number(parts[0]) > Number(parts[1]))
                );
            }
            if (type === 'fill-in') {
                let rest = v;
                if (pattern) rest = rest.replace(/^(\{(case_matters|order_matters)=(true|false)\})+/, '');
                const items = rest.split('[,]');
                return items.length <= 10 && items.every(localized(250));
            }
            if (type === 'choice') return v === '' || v.split('[,]').every(shortIdentifier);
            if (type === 'true-false') return v === 'true' || v === 'false';
            return v.length <= 4000;
        }
        const fixed = {
            'cmi._version': ['ro', '1.0'],
            'cmi.completion_status': [
                'rw',
                'unknown',
                vocabulary('completed', 'incomplete', 'not attempted', 'unknown'),
            ],
            'cmi.completion_threshold': [
                'ro',
                attempt.completionThreshold === null ? null : String(attempt.completionThreshold),
            ],
            'cmi.credit': ['ro', 'credit'],
            'cmi.entry': ['ro', ''], // the session's, below
            'cmi.exit': ['wo', null, vocabulary('time-out', 'suspend', 'logout', 'normal', '')],
            'cmi.launch_data': ['ro', null],
            'cmi.learner_id': ['ro', attempt.learner.id],
            'cmi.learner_name': ['ro', attempt.learner.name],
            'cmi.location': ['rw', null, characterstring(1000)],
            'cmi.max_time_allowed': ['ro', null],
            'cmi.mode': ['ro', 'normal'],
            'cmi.progress_measure': ['rw', null, real(0, 1)],
            'cmi.scaled_passing_score': ['ro', attempt.passing === null ? null : String(attempt.passing)],
            'cmi.score._children': ['ro', 'scaled,raw,min,max'],
            'cmi.score.scaled': ['rw', null, real(-1, 1)],
            'cmi.score.raw': ['rw', null, real()],
            'cmi.score.min': ['rw', null, real()],
            'cmi.score.max': ['rw', null, real()],
            'cmi.session_time': ['wo', null, timeinterval],
            'cmi.success_status': ['rw', 'unknown', vocabulary('passed', 'failed', 'unknown')],
            'cmi.suspend_data': ['rw', null, characterstring(64000)],
            'cmi.time_limit_action': ['ro', 'continue,no message'],
            'cmi.total_time': ['ro', 'PT0H0M0S'],
            'cmi.interactions._children': [
                'ro',
                'id,type,objectives,timestamp,correct_responses,weighting,learner_response,result,latency,description',
            ],
        };
        const interactionElements = {
            id: longIdentifier,
            type: vocabulary(...types),
            timestamp: moment,
            weighting: real(),
            learner_response: 'byType',
            result: v => ['correct', 'incorrect', 'unanticipated', 'neutral'].includes(v) || real()(v),
            latency: timeinterval,
            description: localized(250),
        };

        function getValue(element) {
            if (state !== 'running') return missing(state === 'terminated' ? '123' : '122');
            if (element === 'cmi.interactions._count') return ok(String(attempt.interactions.length));
            if (element === 'cmi.entry') return ok(entry);
            const known = fixed[element];
            if (known) {
                if (known[0] === 'wo') return missing('405');
                if (element === 'cmi.success_status' || element === 'cmi.completion_status')
                    return ok(attempt.status2004(element));
                const current = attempt.data.has(element) ? attempt.data.get(element) : known[1];
                return current === null ? missing('403') : ok(current);
            }
            const match = /^cmi\.interactions\.(\d+)\.(.+)$/.exec(element);
            if (!match) return missing('401');
            const interaction = attempt.interactions[Number(match[1])];
            if (!interaction) return missing('301');
            if (match[2] === 'correct_responses._count')
                return ok(String(interaction.get('correct_responses').length));
            if (match[2] === 'objectives._count') return ok('0');
            const pattern = /^correct_responses\.(\d+)\.pattern$/.exec(match[2]);
            if (pattern) {
                const responses = interaction.get('correct_responses');
                return Number(pattern[1]) < responses.length
                    ? ok(responses[Number(pattern[1])])
                    : missing('301');
            }
            if (!interactionElements[match[2]]) return missing('401');
            return interaction.has(match[2]) ? ok(interaction.get(match[2])) : missing('403');
        }
        function setValue(element, text) {
            if (state !== 'running') return fail(state === 'terminated' ? '133' : '132');
            if (typeof text !== 'string') return fail('406');
            if (/\._(children|count|version)$/.test(element)) return fail('404');
            const known = fixed[element];
            if (known) {
                if (known[0] === 'ro') return fail('404');
                const check = known[2];
                if (/^cmi\.(score\.scaled|progress_measure)$/.test(element) && real()(text) && !check(text))
                    return fail('407');
                if (!check(text)) return fail('406');
                attempt.data.set(element, text);
                if (element === 'cmi.exit') session.exit = text;
                return ok('true');
            }
            const match = /^cmi\.interactions\.(\d+)\.(.+)$/.exec(element);
            if (!match) return fail('401');
            const index = Number(match[1]);
            if (String(index) !== match[1] || index > attempt.interactions.length) return fail('351');
            const fresh = index === attempt.interactions.length;
            if (fresh && index >= attempt.interactionLimit) return fail('351');
            if (fresh && match[2] !== 'id') return fail('408'); // an interaction begins with its id
            const interaction = fresh ? new Map([['correct_responses', []]]) : attempt.interactions[index];
            const pattern = /^correct_responses\.(\d+)\.pattern$/.exec(match[2]);
            if (pattern || match[2] === 'learner_response') {
                if (!interaction.has('type')) return fail('408');
                if (!byType(interaction.get('type'), text, Boolean(pattern))) return fail('406');
                if (pattern) {
                    const responses = interaction.get('correct_responses');
                    const m = Number(pattern[1]);
                    if (m > responses.length) return fail('351');
                    responses[m] = text;
                } else interaction.set('learner_response', text);
            } else {
                const check = interactionElements[match[2]];
                if (!check) return fail('401');
                if (!check(text)) return fail('406');
                if (
                    match[2] === 'id' &&
                    !fresh &&
                    interaction.get('id') !== text &&
                    attempt.interactions.some(other => other !== interaction && other.get('id') === text)
                )
                    return fail('351');
                if (
                    match[2] === 'id' &&
                    fresh &&
                    attempt.interactions.some(other => other.get('id') === text)
                )
                    return fail('351'); // an id is unique in the attempt
                interaction.set(match[2], text);
            }
            if (fresh) attempt.interactions.push(interaction);
            return ok('true');
        }

        const errors = {
            0: 'No Error',
            101: 'General Exception',
            103: 'Already Initialized',
            104: 'Content Instance Terminated',
            112: 'Termination Before Initialization',
            113: 'Termination After Termination',
            122: 'Retrieve Data Before Initialization',
            123: 'Retrieve Data After Termination',
            132: 'Store Data Before Initialization',
            133: 'Store Data After Termination',
            142: 'Commit Before Initialization',
            143: 'Commit After Termination',
            201: 'General Argument Error',
            301: 'General Get Failure',
            351: 'General Set Failure',
            401: 'Undefined Data Model Element',
            403: 'Data Model Element Value Not Initialized',
            404: 'Data Model Element Is Read Only',
            405: 'Data Model Element Is Write Only',
            406: 'Data Model Element Type Mismatch',
            407: 'Data Model Element Value Out Of Range',
            408: 'Data Model Dependency Not Established',
        };
        return {
            Initialize: logged('Initialize', argument => {
                if (argument !== '') return fail('201');
                if (state === 'running') return fail('103');
                if (state === 'terminated') return fail('104');
                state = 'running';
                entry = attempt.begin();
                session.launch = attempt.launches;
                return ok('true');
            }),
            Terminate: logged('Terminate', argument => {
                if (argument !== '') return fail('201');
                if (state !== 'running') return fail(state === 'terminated' ? '113' : '112');
                state = 'terminated';
                attempt.suspended = session.exit === 'suspend';
                attempt.exits.push(session.exit ?? '');
                attempt.data.delete('cmi.exit');
                attempt.data.delete('cmi.session_time');
                if (attempt.onFinish) attempt.onFinish();
                return ok('true');
            }),
            GetValue: logged('GetValue', getValue),
            SetValue: logged('SetValue', setValue),
            Commit: logged('Commit', argument => {
                if (argument !== '') return fail('201');
                if (state !== 'running') return fail(state === 'terminated' ? '143' : '142');
                return ok('true');
            }),
            GetLastError: () => session.error,
            GetErrorString: code => errors[code] ?? '',
            GetDiagnostic: code => errors[code || session.error] ?? '',
            running: () => state === 'running',
        };
    }
}
