// The spinner.
