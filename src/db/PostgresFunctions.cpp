/*
 * Builds one PostgreSQL script that defines the helpers the program's SQL calls. formatfloat
 * renders a number through a sectioned pattern. A collation named hu gives Hungarian ordering. len
 * counts characters after trimming trailing blanks only, and getdate gives local time without
 * fractional seconds. The text holds several statements and a DO block, so it must be run as a
 * multi-statement script rather than as one prepared query. Running it again on a database that
 * has everything already changes nothing: the functions use CREATE OR REPLACE, and the collation
 * is created only when the current schema lacks one named hu.
 */
#include "PostgresFunctions.h"

namespace zorvat::db {

// Kept as SQL text so it reads as what it is; see the comment at its top.
QString postgresFunctionsSql()
{
    // formatfloat first splits the pattern on ';' outside quotes, then counts the positive
    // section's decimals to decide whether v rounds to zero, and from that picks the zero,
    // negative or positive section; only the positive fallback prepends '-', after the prefix.
    // Example: -7 with '0' gives max_dec 0, int_part '7' and '-7', while '0;(0)' picks '(0)', so
    // prefix '(' and suffix ')' give '(7)'. 1234.5 with '#,##0.00' gives min_int 1, max_dec 2,
    // grouping on, int_part '1234' grouped to '1 234', and '1 234.50'. A section with no digit
    // characters returns its literal text; an empty pattern returns v::text.
    return QStringLiteral(R"sql(
-- Scalar functions the program's SQL uses, for PostgreSQL. SQLite gets the same three
-- from the program itself (SqliteFunctions.cpp); both follow one pattern grammar:
-- sections "positive;negative;zero", "0"/"#" digit places, "," for thousands grouping
-- (a blank), "." for decimals, literal text around the digits (plain or quoted),
-- rounding half away from zero.

CREATE OR REPLACE FUNCTION formatfloat(v double precision, fmt text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $fn$
DECLARE
  sections text[] := ARRAY[]::text[];
  cur text := '';
  quote text := NULL;
  c text;
  i int;
  sec text;
  chars text[];
  literal boolean[];
  first_pos int;
  last_pos int;
  prefix text;
  suffix text;
  grouping boolean;
  in_dec boolean;
  min_int int;
  min_dec int;
  max_dec int;
  pos_max_dec int;
  rounded numeric;
  int_part text;
  dec_part text;
  grouped text;
  body text;
  sign text := '';
  rounds_to_zero boolean;
BEGIN
  IF v IS NULL THEN
    RETURN NULL;
  END IF;
  IF fmt IS NULL THEN
    fmt := '';
  END IF;
  -- Sections, split on ';' outside quotes.
  FOR i IN 1..length(fmt) LOOP
    c := substr(fmt, i, 1);
    IF quote IS NOT NULL THEN
      cur := cur || c;
      IF c = quote THEN quote := NULL; END IF;
    ELSIF c = '"' OR c = '''' THEN
      quote := c; cur := cur || c;
    ELSIF c = ';' THEN
      sections := sections || cur; cur := '';
    ELSE
      cur := cur || c;
    END IF;
  END LOOP;
  sections := sections || cur;

  -- Positive section first, to know the decimals.
  sec := sections[1];
  chars := ARRAY[]::text[]; literal := ARRAY[]::boolean[]; quote := NULL;
  FOR i IN 1..length(sec) LOOP
    c := substr(sec, i, 1);
    IF quote IS NOT NULL THEN
      IF c = quote THEN quote := NULL; ELSE chars := chars || c; literal := literal || true; END IF;
    ELSIF c = '"' OR c = '''' THEN
      quote := c;
    ELSE
      chars := chars || c; literal := literal || false;
    END IF;
  END LOOP;
  pos_max_dec := 0; in_dec := false;
  FOR i IN 1..coalesce(array_length(chars, 1), 0) LOOP
    IF NOT literal[i] THEN
      IF chars[i] = '.' THEN in_dec := true;
      ELSIF in_dec AND chars[i] IN ('0', '#') THEN pos_max_dec := pos_max_dec + 1;
      END IF;
    END IF;
  END LOOP;
  rounds_to_zero := round(abs(v)::numeric, pos_max_dec) = 0;
  IF rounds_to_zero AND array_length(sections, 1) >= 3 AND sections[3] <> '' THEN
    sec := sections[3];
  ELSIF v < 0 AND NOT rounds_to_zero AND array_length(sections, 1) >= 2 AND sections[2] <> '' THEN
    sec := sections[2];
  ELSE
    sec := sections[1];
    IF v < 0 AND NOT rounds_to_zero THEN sign := '-'; END IF;
  END IF;

  -- The chosen section: literal prefix, digits, literal suffix.
  chars := ARRAY[]::text[]; literal := ARRAY[]::boolean[]; quote := NULL;
  FOR i IN 1..length(sec) LOOP
    c := substr(sec, i, 1);
    IF quote IS NOT NULL THEN
      IF c = quote THEN quote := NULL; ELSE chars := chars || c; literal := literal || true; END IF;
    ELSIF c = '"' OR c = '''' THEN
      quote := c;
    ELSE
      chars := chars || c; literal := literal || false;
    END IF;
  END LOOP;
  first_pos := 0; last_pos := 0;
  FOR i IN 1..coalesce(array_length(chars, 1), 0) LOOP
    IF NOT literal[i] AND chars[i] IN ('0', '#', ',', '.') THEN
      IF first_pos = 0 THEN first_pos := i; END IF;
      last_pos := i;
    END IF;
  END LOOP;
  prefix := ''; suffix := '';
  IF first_pos = 0 THEN
    IF array_length(sections, 1) = 1 AND coalesce(array_length(chars, 1), 0) = 0 THEN
      RETURN v::text;
    END IF;
    RETURN array_to_string(chars, '');
  END IF;
  FOR i IN 1..first_pos - 1 LOOP prefix := prefix || chars[i]; END LOOP;
  FOR i IN last_pos + 1..coalesce(array_length(chars, 1), 0) LOOP suffix := suffix || chars[i]; END LOOP;
  grouping := false; in_dec := false; min_int := 0; min_dec := 0; max_dec := 0;
  FOR i IN first_pos..last_pos LOOP
    IF NOT literal[i] THEN
      IF chars[i] = '.' THEN in_dec := true;
      ELSIF chars[i] = ',' THEN IF NOT in_dec THEN grouping := true; END IF;
      ELSIF in_dec THEN
        max_dec := max_dec + 1;
        IF chars[i] = '0' THEN min_dec := max_dec; END IF;
      ELSIF chars[i] = '0' THEN min_int := min_int + 1;
      END IF;
    END IF;
  END LOOP;

  rounded := round(abs(v)::numeric, max_dec);
  int_part := trunc(rounded)::text;
  IF max_dec > 0 THEN
    dec_part := substr(to_char(rounded - trunc(rounded), 'FM0.' || repeat('0', max_dec)), 3);
  ELSE
    dec_part := '';
  END IF;
  WHILE length(dec_part) > min_dec AND right(dec_part, 1) = '0' LOOP
    dec_part := left(dec_part, length(dec_part) - 1);
  END LOOP;
  IF int_part = '0' AND min_int = 0 THEN int_part := ''; END IF;
  WHILE length(int_part) < min_int LOOP int_part := '0' || int_part; END LOOP;
  IF grouping AND length(int_part) > 3 THEN
    grouped := '';
    FOR i IN 1..length(int_part) LOOP
      IF i > 1 AND (length(int_part) - i + 1) % 3 = 0 THEN grouped := grouped || ' '; END IF;
      grouped := grouped || substr(int_part, i, 1);
    END LOOP;
    int_part := grouped;
  END IF;
  body := int_part;
  IF dec_part <> '' THEN body := body || '.' || dec_part; END IF;
  IF body = '' THEN body := '0'; END IF;
  RETURN prefix || sign || body || suffix;
END
$fn$;

-- Hungarian alphabetical order under the same name SQLite uses: "order by NEV collate hu".
DO $do$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'hu' AND collnamespace = current_schema()::regnamespace) THEN
    CREATE COLLATION hu (provider = icu, locale = 'hu-HU');
  END IF;
END
$do$;

CREATE OR REPLACE FUNCTION len(t text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $fn$ SELECT length(rtrim(t, ' ')) $fn$;

CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp
LANGUAGE sql STABLE AS $fn$ SELECT localtimestamp(0) $fn$;
)sql");
}

} // namespace zorvat::db
